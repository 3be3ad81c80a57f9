#pragma once
// The operations of test printing that call one another inside one page
// end: the page end runs the copies prompt, which reprints the page through
// the question printer and runs the answer-sheet prompts. Their nesting is
// bounded by the page; leaving for the main menu or the end of the program
// unwinds them by throwing Leave.
#include <string>
#include <vector>

#include "console/printer/printer_channel.h"
#include "session/app.h"
#include "session/ops.h"

namespace testbank {

// Where printing goes on after a question or a page end.
enum class PrintFlow {
  next_slot,         // the reprint of a copy goes on with its next stored question
  copy_done,         // the copy got its footer: back to the copies prompt
  scan_resume,       // print all goes on at record_number
  display_commands,  // back to the keys of the display screen
};

Next next_after(PrintFlow flow);

// Question sheet.
PrintFlow print_question_body(App& app);
void show_too_long(App& app);

// Page end.
PrintFlow continue_after_question(App& app);
PrintFlow end_page_loop(App& app);
// Asks for the page length until one is chosen (or the dialog leaves).
void ensure_page_length(App& app);

// Test copies. offer_test_copies returns once the page buffer is emptied.
void offer_test_copies(App& app);
void reprint_page(App& app);

// Answer sheets. offer_answer_sheet: false after a wrong key (the copies
// prompt starts again), true once the page buffer is emptied.
bool offer_answer_sheet(App& app);
void print_answer_sheet(App& app);
// Both return true when another copy of the answer sheet is wanted.
bool end_answer_page(App& app);
bool offer_answer_copy(App& app);

// One printed line on the question page, counted in line_count.
void page_line(App& app, const std::vector<PrintItem>& items = {});
// One printed line on the answer sheet, counted in answer_line_count.
void answer_line(App& app, const std::vector<PrintItem>& items = {});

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
std::string ask_at_page_end(App& app, const PageEndPrompt& prompt);
// 27 spaces in 1/1 over the count at row 11, column 5.
void erase_copies_count(App& app);

}  // namespace testbank
