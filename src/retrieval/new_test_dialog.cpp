#include "retrieval/new_test_dialog.h"

#include "retrieval/key_text.h"
#include "session/ops.h"
#include "session/steps.h"

namespace testbank {

namespace {

constexpr int kTitleRow = 18, kTitleCol = 56;
constexpr size_t kLongestTitle = 10;

void leave_on_quit_or_menu(const std::string& k) {
  if (is_letter_key(k, 'q')) throw Leave{{Op::exit_program}};
  if (is_letter_key(k, 'm')) throw Leave{{Op::show_main_menu}};
}

bool blank_title(const std::string& t) { return t.find_first_not_of(' ') == std::string::npos; }

// A new test: its numbering, pages and trackers start afresh. page_length,
// line_count and the copy counters stay. A page that already holds
// questions keeps them in the page buffer, with the number of its first
// question, and the next question stored marks where the new test begins.
void start_new_test(SessionState& st) {
  st.page.question_sheet.begin_test();
  st.answers.answer_sheet.current_section = st.answers.answer_sheet.section_type = "";
  if (st.buffer.buffer_count == 0)
    st.answers.answer_sheet.number = 0;
  else
    st.buffer.new_test_pending = true;
}

void read_test_title(App& app) {
  TextConsole& con = app.console;
  SessionState& st = app.state;
  for (;;) {
    st.page.question_sheet.number = st.page.page_number = 0;
    st.record_counter = 0;
    con.set_colour(kDialogColour);
    con.locate(kTitleRow, kTitleCol, false, 3, 7);
    st.test.test_title = con.line_input();
    if (st.test.test_title.size() > kLongestTitle) {
      con.beep();
      con.print_at({kTitleRow, kTitleCol}, kAlertColour, " TOO LONG ");
      con.pause(2);
      con.print_at({kTitleRow, kTitleCol}, kDialogColour, "__________  ");
      continue;
    }
    leave_on_quit_or_menu(st.test.test_title);
    if (blank_title(st.test.test_title)) {
      con.beep();  // the next input starts at the same place; nothing is redrawn
      continue;
    }
    return;
  }
}

}  // namespace

void run_test_setup(App& app) {
  TextConsole& con = app.console;
  SessionState& st = app.state;
  for (;;) {
    show_image(app, "RESET.000");  // again on every poll that finds no key
    set_mode(st, Mode::none);
    con.set_colour(kDialogColour);
    con.locate(kTitleRow, 29, false, 3, 7);
    const std::string k = con.poll_key();
    if (k.empty()) continue;
    if (is_letter_key(k, 'n')) {
      st.record_counter = 0;
      return;
    }
    leave_on_quit_or_menu(k);
    if (is_letter_key(k, 'y')) {
      start_new_test(st);
      read_test_title(app);
      app.printer.set_job_title(st.test.test_title);
      return;
    }
    con.beep();
  }
}

}  // namespace testbank
