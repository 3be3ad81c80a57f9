// The screen side of the copies and answer prompts.
#include "printing/printing.h"

namespace testbank {

std::string ask_at_page_end(App& app, const PageEndPrompt& p) {
  TextConsole& con = app.console;
  con.beep();
  con.locate(11, 5);
  con.set_colour(15, 4);
  con.print_text(p.count_label, true);
  con.print_number(p.count);
  con.print_at(10, 40, p.fg, p.bg, p.row10);
  con.print_at(11, 40, p.fg, p.bg, p.row11);
  if (p.blue_while_waiting) con.set_colour(15, 1);
  std::string key = con.wait_any_key();
  con.print_at(10, 40, 15, 1, std::string(p.erase_width, ' '));
  con.print_at(11, 40, 15, 1, std::string(p.erase_width, ' '));
  return key;
}

void erase_copies_count(App& app) { app.console.print_at(11, 5, 1, 1, std::string(27, ' ')); }

}  // namespace testbank
