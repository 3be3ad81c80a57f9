/*
 * Draws the print notices and moves the print states that the display loop tests. Either numbering
 * function sets its state to page_numbered, which lets the loop bring up the completion banner,
 * and the banner puts both states back to none.
 */
#include "retrieval/display_notices.h"

namespace testbank {

namespace {

constexpr const char* kPageNumbered = "THE PAGE IS NUMBERED!";
constexpr int kBannerCol = 45;

void blank_row_11(App& app, int width) {
  app.console.print_at({11, 5}, kValueColour, std::string(static_cast<size_t>(width), ' '));
}

void announce_page_numbered(App& app) {
  app.console.print_at({11, 5}, kNoticeColour, kPageNumbered);
  app.console.pause(2);
}

}  // namespace

void show_done_message(App& app) {
  app.console.print_at({11, 5}, kNoticeColour, "DONE! TYPE # TO NUMBER PAGE");
}

void show_completion_banner(App& app) {
  TextConsole& con = app.console;
  con.print_at({10, kBannerCol}, kNoticeColour, " TEST COMPLETED! RETURN TO   ");
  con.print_at({11, kBannerCol}, kNoticeColour, " MENU    , IF PRINTING MORE! ");
  // Must follow the row 11 text, whose gap it fills: that text starts in column 45, so 1ST takes
  // columns 51 to 53, just before the comma.
  con.print_at({11, 51}, kAlertColour, "1ST");
  con.print_at({12, kBannerCol}, kNoticeColour, " ENTER CLEARS THIS PROMPT!   ");
  con.set_colour(kHiddenColour);
  con.locate(12, 73);
  con.line_input();  // what is typed is invisible and not used
  // While print_mode stays page_numbered the command loop shows this banner again instead of
  // polling a key, so both states are cleared here.
  app.state.retrieval.print_all_state = PrintAllState::none;
  app.state.retrieval.print_mode = PrintMode::none;
  std::string blank(29, ' ');
  for (int row : {10, 11, 12}) con.print_at({row, kBannerCol}, kValueColour, blank);
}

void number_page_after_print_all(App& app) {
  app.state.retrieval.print_all_state = PrintAllState::page_numbered;
  // The next notice has 21 characters against 27, so without this blanking "R PAGE" would stay on
  // the row behind it.
  blank_row_11(app, 27);  // erases the DONE message
  announce_page_numbered(app);
  blank_row_11(app, 27);
}

void number_page_in_print_mode(App& app) {
  app.state.retrieval.print_mode = PrintMode::page_numbered;
  app.console.print_at({1, 1}, kCounterColour,
                       "                         ***** RETRIEVAL SCREEN *****"
                       "                           ");
  announce_page_numbered(app);
  blank_row_11(app, 28);
}

void show_print_mode_line(App& app) {
  app.console.print_at(
      {1, 1}, kNoticeColour,
      "   TO END YOUR TEST & NUMBER THE PAGE, PRESS SHIFT & 3, AND FOLLOW THE PROMPTS! ");
}

}  // namespace testbank
