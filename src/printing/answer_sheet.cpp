// The answer sheet of a page: the answers of the questions in the page
// buffer, in sections and numbered as on the page.
#include "printing/kinds.h"
#include "printing/page_buffer.h"
#include "printing/printing.h"
#include "session/steps.h"

namespace testbank {

namespace {

std::string answer_header(const std::string& kind) {
  if (kind == "1") return std::string(26, ' ') + "TRUE AND FALSE ANSWERS !";
  if (kind == "2") return std::string(26, ' ') + "MULTIPLE CHOICE ANSWERS !";
  return std::string(26, ' ') + "FILL IN THE BLANKS ANSWERS !";
}

// line1 starts in column 6, 5 and 8 for the three kinds (numbers 1 to 99).
std::string answer_marker(const std::string& kind, int number) {
  bool wide = number >= 10;
  if (kind == "1") return wide ? "-" : "--";
  if (kind == "2") return wide ? "" : " ";
  return wide ? " --" : " -- ";
}

void print_chosen_choice(App& app, const QuestionRecord& q) {
  if (q.answer == "A   ") answer_line(app, {"        A - ", q.choice_a});
  if (q.answer == "B   ") answer_line(app, {"        B - ", q.choice_b});
  if (q.answer == "C   ") answer_line(app, {"        C - ", q.choice_c});
}

void print_answer_body(App& app, const std::string& kind) {
  SessionState& s = app.state;
  const QuestionRecord& q = s.work_slot;
  answer_line(app, {double(s.answer_number), answer_marker(kind, s.answer_number), q.line1});
  ++s.answer_number;
  if (kind == "1") {
    answer_line(app, {" ", q.answer, q.line2});
    return;
  }
  if (q.line2 != kEmptyLine2) answer_line(app, {kind == "2" ? "    " : "       ", q.line2});
  if (kind == "2") {
    print_chosen_choice(app, q);
    answer_line(app);
    answer_line(app);
  } else {
    answer_line(app, {"       (", q.blank1, ") - (", q.blank2, ") - (", q.blank3, ")"});
  }
}

// The answer of the question in work_slot.
void print_answer(App& app) {
  SessionState& s = app.state;
  const std::string kind = s.work_slot.question_type;
  if (s.answer_line_count != 0 && !s.answer_section_printed.empty() &&
      kind != s.answer_section_type) {
    answer_line(app);
    s.answer_number = 0;
  }
  if (s.answer_number == 0) s.answer_number = 1;
  if (is_kind(kind)) s.answer_section_type = kind;
  if (s.answer_line_count == 0 || s.answer_section_printed.empty())
    for (int i = 0; i < 3; ++i) answer_line(app);
  for (const std::string k : kKinds) {
    // The count is 3 only after the top-of-sheet lines: every sheet opens
    // with a header.
    if (s.answer_line_count != 3 && s.answer_section_type == k && s.answer_section_printed == k) {
      answer_line(app);
    } else if (kind == k) {
      answer_line(app, {answer_header(k)});
      s.answer_section_printed = k;
      answer_line(app);
      answer_line(app, {"DATA: ", s.work_slot.data_line});
      answer_line(app);
    }
    if (kind == k) print_answer_body(app, k);
  }
}

// No (further) answer sheet: the page's answer data is let go.
void decline_answers(App& app) {
  app.state.answer_copies_printed = 0;
  erase_copies_count(app);
  clear_page_buffer(app);
}

}  // namespace

void answer_line(App& app, const std::vector<PrintItem>& items) {
  print_line(app, items);
  ++app.state.answer_line_count;
}

bool offer_answer_sheet(App& app) {
  SessionState& s = app.state;
  s.answer_sheet_choice = ask_at_page_end(
      app, {" ANSWER COPIES PRINTED: ", s.answer_copies_printed, 15, 4,
            "    PRINT THIS PAGES ANSWER SHEET Y/N?   ", " IF NOT, THIS PAGES ANSWER DATA IS LOST! ",
            true, 41});
  if (s.answer_sheet_choice == "N") {
    decline_answers(app);
    return true;
  }
  if (s.answer_sheet_choice == "Y") {
    s.answer_copies_printed = 1;
    print_answer_sheet(app);
    return true;
  }
  app.console.beep();
  return false;
}

void print_answer_sheet(App& app) {
  SessionState& s = app.state;
  do {
    s.first_answer_number = s.answer_number;
    for (s.slot_index = 1; s.slot_index != kPageBufferSlots + 1; ++s.slot_index) {
      fetch_slot(app);
      if (s.work_slot.database_name.empty()) break;
      print_answer(app);
    }
  } while (end_answer_page(app));
}

// Blank lines down to the footer line (one blank line and the footer right
// after it once the count has passed that line), the footer, two blank lines.
bool end_answer_page(App& app) {
  SessionState& s = app.state;
  do answer_line(app);
  while (s.answer_line_count < s.footer_line + 1);
  answer_line(app, {std::string(14, ' ') + "ANSWERS FOR PAGE #", double(s.page_number),
                    " OF TEST - ", s.test_title});
  answer_line(app);
  answer_line(app);
  app.printer.end_page();
  s.answer_line_count = 0;
  return offer_answer_copy(app);
}

bool offer_answer_copy(App& app) {
  SessionState& s = app.state;
  for (;;) {
    const std::string& k = s.answer_copy_key = ask_at_page_end(
        app, {" ANSWER COPIES PRINTED: ", s.answer_copies_printed, 15, 6,
              "  DO YOU WANT TO PRINT ANOTHER  ", " COPY OF THIS PAGES ANSWERS Y/N?", false, 32});
    if (k == "q" || k == "Q") throw Leave{{Op::exit_program}};
    if (k == "m" || k == "M") throw Leave{{Op::show_main_menu}};
    if (k == "n" || k == "N") {
      s.answer_sheet_choice = std::string("N");  // not = "N": GCC 12 warns wrongly on that
      decline_answers(app);
      return false;
    }
    if (k == "y" || k == "Y") {
      ++s.answer_copies_printed;
      s.answer_line_count = 0;
      s.section_type.clear();
      s.answer_section_type.clear();
      s.answer_number = s.first_answer_number;
      return true;
    }
  }
}

}  // namespace testbank
