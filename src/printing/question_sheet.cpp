// print_question: one question as the next entry of the test page, in its
// section, numbered, every printed line counted in line_count.
#include "printing/kinds.h"
#include "printing/page_buffer.h"
#include "printing/printing.h"
#include "session/steps.h"

namespace testbank {

namespace {

const std::string kEmptyChoice(20, ' ');

std::string header_line(const std::string& kind) {
  if (kind == "1") return std::string(27, ' ') + "TRUE AND FALSE QUESTIONS !";
  if (kind == "2") return std::string(26, ' ') + "MULTIPLE CHOICE QUESTIONS !";
  return std::string(25, ' ') + "FILL IN THE BLANKS QUESTIONS !";
}

// Puts the first character of line1 in column 8 for the numbers 1 to 99.
std::string marker(const std::string& kind, int number) {
  std::string m = kind == "3" ? "-- " : "__ ";
  return number >= 10 ? m : " " + m;
}

void print_header(App& app, const std::string& kind) {
  page_line(app, {header_line(kind)});
  app.state.section_type = kind;
  page_line(app);
  page_line(app, {"DATA: ", app.state.question.data_line});
  page_line(app);
}

void print_body(App& app, const std::string& kind) {
  SessionState& s = app.state;
  const QuestionRecord& q = s.question;
  page_line(app, {double(s.question_number), marker(kind, s.question_number), q.line1});
  ++s.question_number;
  if (kind == "1" || q.line2 != kEmptyLine2) page_line(app, {"       ", q.line2});
  if (kind == "2") {
    page_line(app, {"           A - ", q.choice_a});
    if (q.choice_b != kEmptyChoice) {
      page_line(app, {"           B - ", q.choice_b});
      page_line(app, {"           C - ", q.choice_c});
    }
  }
  if (kind == "3") page_line(app);
}

// The three kind blocks, true and false first: a separator or a header,
// then the question itself in the block of its kind.
void print_kind_blocks(App& app) {
  SessionState& s = app.state;
  for (const std::string kind : kKinds) {
    if (s.current_section == kind && s.section_type == kind)
      page_line(app);
    else if (s.question.question_type == kind)
      print_header(app, kind);
    if (s.question.question_type == kind) print_body(app, kind);
  }
}

bool too_long(const SessionState& s) {
  return s.question.question_type == "2" && s.section_type != "2" && s.line_count >= s.page_length;
}

// Section changes, the number to print and the section the page is in.
void enter_section(App& app) {
  SessionState& s = app.state;
  const std::string& type = s.question.question_type;
  if (s.line_count != 0 && !s.section_type.empty() && type != s.current_section) {
    page_line(app);
    s.question_number = 0;
  }
  if (s.line_count == 0 && !s.section_type.empty() && type != s.current_section) {
    s.question_number = 0;
    s.section_type.clear();
  }
  if (s.question_number == 0) s.question_number = 1;
  if (is_kind(type)) s.current_section = type;
  // Every page opens with a header, also when its section goes on.
  if (s.line_count == 0 && type == s.current_section) s.section_type.clear();
}

}  // namespace

void page_line(App& app, const std::vector<PrintItem>& items) {
  print_line(app, items);
  ++app.state.line_count;
}

PrintFlow print_question_body(App& app) {
  SessionState& s = app.state;
  ensure_page_length(app);
  if (too_long(s)) {
    show_too_long(app);
    return end_page_loop(app);
  }
  enter_section(app);
  install_printer_recovery(app);
  if (s.line_count == 0 || s.section_type.empty())
    for (int i = 0; i < 3; ++i) page_line(app);
  print_kind_blocks(app);
  if (s.copy_in_progress != "Y") buffer_question(app);
  return continue_after_question(app);
}

void show_too_long(App& app) {
  TextConsole& con = app.console;
  con.beep();
  con.beep();
  con.print_at(10, 40, 15, 2, "  THIS QUESTION IS TOO LONG !!  ");
  con.print_at(11, 40, 15, 2, " RE-ENTER AFTER ANSWERS PROMPT! ");
  con.pause(3);
  con.print_at(10, 40, 15, 1, std::string(32, ' '));
  con.print_at(11, 40, 15, 1, std::string(32, ' '));
  // Print all meets the refused question again as the first of the next
  // page. A question refused inside a copy came from the page buffer, not
  // from the scan, so the scan keeps its place.
  if (app.state.mode == "A" && app.state.copy_in_progress != "Y") --app.state.record_number;
}

Next print_question(App& app) { return next_after(print_question_body(app)); }

}  // namespace testbank
