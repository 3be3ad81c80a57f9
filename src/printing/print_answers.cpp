// The screen side of the printing: the too-long message and the copies and
// answer prompts of the page end.
#include "console/keys.h"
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
  Colour colour;  // of the prompt lines
  std::string row10, row11;
  bool blue_while_waiting;  // colour 15/1 is set before the wait
  int erase_width;          // spaces in 15/1 that erase each prompt line
};

// Beeps, shows the prompt, waits for a key, erases the prompt lines and
// returns the key.
std::string ask_at_page_end(TextConsole& con, const PageEndPrompt& p) {
  con.beep();
  con.locate(11, 5);
  con.set_colour(kNoticeColour);
  con.print_text(p.count_label, true);
  con.print_number(p.count);
  con.print_at({10, 40}, p.colour, p.row10);
  con.print_at({11, 40}, p.colour, p.row11);
  if (p.blue_while_waiting) con.set_colour(kValueColour);
  std::string key = con.wait_any_key();
  con.print_at({10, 40}, kValueColour, std::string(p.erase_width, ' '));
  con.print_at({11, 40}, kValueColour, std::string(p.erase_width, ' '));
  return key;
}

// 27 spaces in 1/1 over the count at row 11, column 5.
void erase_copies_count(TextConsole& con) {
  con.print_at({11, 5}, kBlankColour, std::string(27, ' '));
}

// The copies and answer-sheet prompts: only the upper-case letters count; N
// erases the count, and any other key beeps (the prompt beeps again as it
// comes back).
Reply upper_case_reply(TextConsole& con, const std::string& k) {
  if (k == "Y") return Reply::yes;
  if (k == "N") {
    erase_copies_count(con);
    return Reply::no;
  }
  con.beep();
  return Reply::other;
}

}  // namespace

void ScreenAnswers::choose_page_length() { testbank::choose_page_length(app_); }

void ScreenAnswers::too_long() {
  TextConsole& con = app_.console;
  con.beep();
  con.beep();
  con.print_at({10, 40}, kAdviceColour, "  THIS QUESTION IS TOO LONG !!  ");
  con.print_at({11, 40}, kAdviceColour, " RE-ENTER AFTER ANSWERS PROMPT! ");
  con.pause(3);
  con.print_at({10, 40}, kValueColour, std::string(32, ' '));
  con.print_at({11, 40}, kValueColour, std::string(32, ' '));
}

Reply ScreenAnswers::another_test_copy(int copies_printed) {
  const std::string k = ask_at_page_end(
      app_.console, {"TEST COPIES PRINTED: ", copies_printed, kDialogColour,
                     " WOULD YOU LIKE ANOTHER COPY OF THE TEST ",
                     " QUESTIONS THAT YOU JUST PRINTED  Y/N?   ", true, 41});
  return upper_case_reply(app_.console, k);
}

Reply ScreenAnswers::answer_sheet(int answer_copies_printed) {
  const std::string k = ask_at_page_end(
      app_.console, {" ANSWER COPIES PRINTED: ", answer_copies_printed, kNoticeColour,
                     "    PRINT THIS PAGES ANSWER SHEET Y/N?   ",
                     " IF NOT, THIS PAGES ANSWER DATA IS LOST! ", true, 41});
  return upper_case_reply(app_.console, k);
}

// Either case counts here, Q and M leave the printing, and any other key
// asks again without a beep of its own.
bool ScreenAnswers::another_answer_copy(int answer_copies_printed) {
  for (;;) {
    const std::string k = ask_at_page_end(
        app_.console, {" ANSWER COPIES PRINTED: ", answer_copies_printed, kDialogColour,
                       "  DO YOU WANT TO PRINT ANOTHER  ", " COPY OF THIS PAGES ANSWERS Y/N?",
                       false, 32});
    if (is_letter_key(k, 'q')) throw Leave{{Op::exit_program}};
    if (is_letter_key(k, 'm')) throw Leave{{Op::show_main_menu}};
    if (is_letter_key(k, 'y')) return true;
    if (is_letter_key(k, 'n')) {
      erase_copies_count(app_.console);
      return false;
    }
  }
}

}  // namespace testbank
