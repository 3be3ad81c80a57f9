#include "retrieval/display_notices.h"

namespace testbank {

using namespace std::string_literals;  // "2"s: GCC 12 warns wrongly on assigning a plain literal

namespace {

constexpr const char* kPageNumbered = "THE PAGE IS NUMBERED!";
constexpr int kBannerCol = 45;

void blank_row_11(App& app, int width) {
  app.console.print_at(11, 5, 15, 1, std::string(static_cast<size_t>(width), ' '));
}

void announce_page_numbered(App& app) {
  app.console.print_at(11, 5, 15, 4, kPageNumbered);
  app.console.pause(2);
}

}  // namespace

void show_done_message(App& app) { app.console.print_at(11, 5, 15, 4, "DONE! TYPE # TO NUMBER PAGE"); }

void show_completion_banner(App& app) {
  TextConsole& con = app.console;
  con.print_at(10, kBannerCol, 15, 4, " TEST COMPLETED! RETURN TO   ");
  con.print_at(11, kBannerCol, 15, 4, " MENU    , IF PRINTING MORE! ");
  con.print_at(11, 51, 31, 4, "1ST");
  con.print_at(12, kBannerCol, 15, 4, " ENTER CLEARS THIS PROMPT!   ");
  con.set_colour(4, 4);
  con.locate(12, 73);
  con.line_input();  // what is typed is invisible and not used
  app.state.print_all_state = app.state.print_mode = "";
  std::string blank(29, ' ');
  for (int row : {10, 11, 12}) con.print_at(row, kBannerCol, 15, 1, blank);
}

void number_page_after_print_all(App& app) {
  app.state.print_all_state = "2"s;
  blank_row_11(app, 27);  // erases the DONE message
  announce_page_numbered(app);
  blank_row_11(app, 27);
}

void number_page_in_print_mode(App& app) {
  app.state.print_mode = "D"s;
  app.console.print_at(1, 1, 14, 0,
                       "                         ***** RETRIEVAL SCREEN *****"
                       "                           ");
  announce_page_numbered(app);
  blank_row_11(app, 28);
}

void show_print_mode_line(App& app) {
  app.console.print_at(
      1, 1, 15, 4,
      "   TO END YOUR TEST & NUMBER THE PAGE, PRESS SHIFT & 3, AND FOLLOW THE PROMPTS! ");
}

}  // namespace testbank
