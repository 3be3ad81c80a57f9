// The screen side of the copies and answer prompts.
#include "printing/printing.h"

namespace testbank {

void show_prompt_rows(App& app, int fg, int bg, const std::string& row10, const std::string& row11) {
  app.console.print_at(10, 40, fg, bg, row10);
  app.console.print_at(11, 40, fg, bg, row11);
}

void erase_prompt_rows(App& app, int width) {
  app.console.print_at(10, 40, 15, 1, std::string(width, ' '));
  app.console.print_at(11, 40, 15, 1, std::string(width, ' '));
}

void show_copies_count(App& app, const std::string& label, int count) {
  TextConsole& con = app.console;
  con.locate(11, 5);
  con.set_colour(15, 4);
  con.print_text(label, true);
  con.print_number(count);
}

void erase_copies_count(App& app) { app.console.print_at(11, 5, 1, 1, std::string(27, ' ')); }

}  // namespace testbank
