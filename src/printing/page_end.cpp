// The page-end driver. After each question: does the page go on? At the
// page end: blank lines down to the footer, the footer with the page number
// and the test title, then the copies of the page and its answer sheets,
// each a loop over the page buffer.
#include "printing/kinds.h"
#include "printing/layout.h"
#include "printing/page_buffer.h"
#include "printing/printing.h"
#include "printing/printing_ops.h"
#include "session/steps.h"

namespace testbank {

namespace {

void send(App& app, const PrintLines& lines) {
  for (const PrintLine& line : lines) print_line(app, line);
}

void ensure_page_length(const TestState& test, PrintAnswers& answers) {
  while (test.page_length == 0) answers.choose_page_length();
}

// The footer and the end of the page as the printer sees it.
void close_sheet(App& app, Sheet& sheet, const PrintLine& footer) {
  SessionState& s = app.state;
  s.page.footer_line = footer_line_of(s.test.page_length);
  send(app, page_end_lines(sheet, s.page.footer_line, footer));
  end_printed_page(app);
}

// One question of the page or of a copy; false when it was refused.
bool print_on_page(App& app, PrintAnswers& answers) {
  SessionState& s = app.state;
  if (!question_fits(s.page.question_sheet, s.question, s.test.page_length)) {
    answers.too_long();
    return false;
  }
  PrintLines lines = question_lines(s.page.question_sheet, s.question);
  if (answers.recovers_printer_faults()) install_printer_recovery(app);
  send(app, lines);
  return true;
}

// A slot where a new test was begun in the middle of the page: the copy
// or the answer sheet begins it there too.
void begin_test_at_slot(const PageBuffer& buffer, Sheet& sheet) {
  if (buffer.new_test_at[buffer.slot_index]) sheet.begin_test();
}

// An extra copy of the page from the page buffer, with the page's own
// numbering and page number. A copy that fills its page, or meets a
// question too long for it, stops there and gets its footer. The question
// on the screen stays the current one, so that P prints what is shown.
void print_test_copy(App& app, PrintAnswers& answers) {
  SessionState& s = app.state;
  Sheet& page = s.page.question_sheet;
  const QuestionRecord shown = s.question;
  page.line_count = 0;
  page.section_type.clear();
  page.number = s.answers.answer_sheet.number;
  for (s.buffer.slot_index = 1; s.buffer.slot_index != kPageBufferSlots + 1;) {
    fetch_slot(s.buffer);
    if (s.buffer.work_slot.database_name.empty()) break;
    load_work_slot(s);
    begin_test_at_slot(s.buffer, page);
    ++s.buffer.slot_index;
    if (!print_on_page(app, answers) || page_full(page, s.test.page_length)) break;
  }
  s.question = shown;
  close_sheet(app, page, question_footer(s.page.page_number, s.test.test_title));
}

// The answer sheet of the page, and its further copies, each numbered from
// the page's first number.
void print_answer_sheets(App& app, PrintAnswers& answers) {
  SessionState& s = app.state;
  Sheet& sheet = s.answers.answer_sheet;
  PageBuffer& buffer = s.buffer;
  for (;;) {
    s.answers.first_answer_number = sheet.number;
    for (buffer.slot_index = 1; buffer.slot_index != kPageBufferSlots + 1; ++buffer.slot_index) {
      fetch_slot(buffer);
      if (buffer.work_slot.database_name.empty()) break;
      begin_test_at_slot(buffer, sheet);
      send(app, answer_lines(sheet, buffer.work_slot));
    }
    close_sheet(app, sheet, answer_footer(s.page.page_number, s.test.test_title));
    sheet.line_count = 0;
    if (!answers.another_answer_copy(s.answers.answer_copies_printed)) return;
    ++s.answers.answer_copies_printed;
    // The question page's trackers stay: the next page does not depend on
    // how many answer copies were made.
    sheet.current_section.clear();
    sheet.number = s.answers.first_answer_number;
  }
}

// The prompts after a page's footer: copies until declined, then the
// answer sheet; a wrong key at the answer-sheet prompt asks for copies
// again. The page buffer is emptied once the page's answers are done.
void run_page_end(App& app, PrintAnswers& answers) {
  SessionState& s = app.state;
  for (;;) {
    if (s.page.test_copies_printed == 0) s.page.test_copies_printed = 1;
    Reply copy = answers.another_test_copy(s.page.test_copies_printed);
    if (copy == Reply::yes) {
      ++s.page.test_copies_printed;
      print_test_copy(app, answers);
      continue;
    }
    if (copy == Reply::other) continue;
    s.page.test_copies_printed = 0;
    Reply sheet = answers.answer_sheet(s.answers.answer_copies_printed);
    if (sheet == Reply::other) continue;
    if (sheet == Reply::yes) {
      s.answers.answer_copies_printed = 1;
      print_answer_sheets(app, answers);
    }
    s.answers.answer_copies_printed = 0;
    clear_page_buffer(s);
    return;
  }
}

Next continue_after_question(App& app, PrintAnswers& answers) {
  SessionState& s = app.state;
  if (page_full(s.page.question_sheet, s.test.page_length)) return end_page(app, answers);
  if (s.mode == Mode::print_all) {
    ++s.retrieval.record_number;
    return {Op::scan_resume};
  }
  return {Op::display_commands};
}

}  // namespace

Next print_question(App& app, PrintAnswers& answers) {
  SessionState& s = app.state;
  ensure_page_length(s.test, answers);
  if (!print_on_page(app, answers)) {
    // Print all meets the refused question again as the first of the
    // next page.
    if (s.mode == Mode::print_all) --s.retrieval.record_number;
    return end_page(app, answers);
  }
  answers.question_printed(is_kind(s.question.question_type) ? s.page.question_sheet.number - 1 : 0);
  buffer_question(s);
  return continue_after_question(app, answers);
}

Next end_page(App& app, PrintAnswers& answers) {
  SessionState& s = app.state;
  ensure_page_length(s.test, answers);  // a page numbered before any question was printed
  const bool on_request = s.mode == Mode::number_page;
  if (on_request) set_mode(s, Mode::none);
  ++s.page.page_number;
  close_sheet(app, s.page.question_sheet, question_footer(s.page.page_number, s.test.test_title));
  run_page_end(app, answers);
  s.page.question_sheet.line_count = 0;
  if (!on_request && s.mode == Mode::print_all) {
    ++s.retrieval.record_number;
    return {Op::scan_resume};
  }
  return {Op::display_commands};
}

Next print_question(App& app) {
  ScreenAnswers answers(app);
  return print_question(app, answers);
}

Next end_page(App& app) {
  ScreenAnswers answers(app);
  return end_page(app, answers);
}

}  // namespace testbank
