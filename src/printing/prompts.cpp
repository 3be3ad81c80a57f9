// The screen side of the printing: the too-long message and the copies and
// answer prompts of the page end.
#include "printing/print_answers.h"
#include "retrieval/page_length_choice.h"
#include "session/ops.h"

namespace testbank {

namespace {

// A prompt of the page end: a count at row 11, column 5 in 15/4 and two
// prompt lines at rows 10 and 11, column 40.
struct PageEndPrompt {
  std::string count_label;
  int count;
  int fg, bg;  // of the prompt lines
  std::string row10, row11;
  bool blue_while_waiting;  // colour 15/1 is set before the wait
  int erase_width;          // spaces in 15/1 that erase each prompt line
};

// Beeps, shows the prompt, waits for a key, erases the prompt lines and
// returns the key.
std::string ask_at_page_end(TextConsole& con, const PageEndPrompt& p) {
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

// 27 spaces in 1/1 over the count at row 11, column 5.
void erase_copies_count(TextConsole& con) { con.print_at(11, 5, 1, 1, std::string(27, ' ')); }

}  // namespace

void ScreenAnswers::choose_page_length() { testbank::choose_page_length(app_); }

void ScreenAnswers::too_long() {
  TextConsole& con = app_.console;
  con.beep();
  con.beep();
  con.print_at(10, 40, 15, 2, "  THIS QUESTION IS TOO LONG !!  ");
  con.print_at(11, 40, 15, 2, " RE-ENTER AFTER ANSWERS PROMPT! ");
  con.pause(3);
  con.print_at(10, 40, 15, 1, std::string(32, ' '));
  con.print_at(11, 40, 15, 1, std::string(32, ' '));
}

// Only the upper-case letters count; any other key beeps (and the prompt
// beeps again as it comes back).
Reply ScreenAnswers::another_test_copy(int copies_printed) {
  const std::string& k = app_.state.copy_in_progress = ask_at_page_end(
      app_.console, {"TEST COPIES PRINTED: ", copies_printed, 15, 6,
                     " WOULD YOU LIKE ANOTHER COPY OF THE TEST ",
                     " QUESTIONS THAT YOU JUST PRINTED  Y/N?   ", true, 41});
  if (k == "Y") return Reply::yes;
  if (k == "N") {
    erase_copies_count(app_.console);
    return Reply::no;
  }
  app_.console.beep();
  return Reply::other;
}

Reply ScreenAnswers::answer_sheet(int answer_copies_printed) {
  const std::string& k = app_.state.answer_sheet_choice = ask_at_page_end(
      app_.console, {" ANSWER COPIES PRINTED: ", answer_copies_printed, 15, 4,
                     "    PRINT THIS PAGES ANSWER SHEET Y/N?   ",
                     " IF NOT, THIS PAGES ANSWER DATA IS LOST! ", true, 41});
  if (k == "Y") return Reply::yes;
  if (k == "N") {
    erase_copies_count(app_.console);
    return Reply::no;
  }
  app_.console.beep();
  return Reply::other;
}

// Either case counts here, Q and M leave the printing, and any other key
// asks again without a beep of its own.
bool ScreenAnswers::another_answer_copy(int answer_copies_printed) {
  SessionState& s = app_.state;
  for (;;) {
    const std::string& k = s.answer_copy_key = ask_at_page_end(
        app_.console, {" ANSWER COPIES PRINTED: ", answer_copies_printed, 15, 6,
                       "  DO YOU WANT TO PRINT ANOTHER  ", " COPY OF THIS PAGES ANSWERS Y/N?",
                       false, 32});
    if (k == "q" || k == "Q") throw Leave{{Op::exit_program}};
    if (k == "m" || k == "M") throw Leave{{Op::show_main_menu}};
    if (k == "y" || k == "Y") return true;
    if (k == "n" || k == "N") {
      s.answer_sheet_choice = std::string("N");  // not = "N": GCC 12 warns wrongly on that
      erase_copies_count(app_.console);
      return false;
    }
  }
}

}  // namespace testbank
