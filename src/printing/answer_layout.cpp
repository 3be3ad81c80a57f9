// The answer of one question on the answer sheet: in sections and numbered
// as on the page.
#include "printing/kinds.h"
#include "printing/layout.h"

namespace testbank {

// Any kind but 1 and 2 gets the header of kind 3.
std::string answer_header(const std::string& kind) {
  const std::string k = kind == "1" || kind == "2" ? kind : "3";
  return std::string(26, ' ') + kind_name(k) + " ANSWERS !";
}

namespace {

// line1 starts in column 6, 5 and 8 for the three kinds (numbers 1 to 99).
std::string answer_marker(const std::string& kind, int number) {
  bool wide = number >= 10;
  if (kind == "1") return wide ? "-" : "--";
  if (kind == "2") return wide ? "" : " ";
  return wide ? " --" : " -- ";
}

void chosen_choice(SheetLines& out, const QuestionRecord& q) {
  if (q.answer == "A   ") out.add({"        A - ", q.choice_a});
  if (q.answer == "B   ") out.add({"        B - ", q.choice_b});
  if (q.answer == "C   ") out.add({"        C - ", q.choice_c});
}

void answer_body(SheetLines& out, const std::string& kind, const QuestionRecord& q) {
  Sheet& s = out.sheet;
  out.add({double(s.number), answer_marker(kind, s.number), q.line1});
  ++s.number;
  if (kind == "1") {
    out.add({" ", q.answer, q.line2});
    return;
  }
  if (q.line2 != kEmptyLine2) out.add({kind == "2" ? "    " : "       ", q.line2});
  if (kind == "2") {
    chosen_choice(out, q);
    out.add();
    out.add();
  } else {
    out.add({"       (", q.blank1, ") - (", q.blank2, ") - (", q.blank3, ")"});
  }
}

}  // namespace

// On the answer sheet section_type is the kind whose header was printed
// last and current_section the kind of the answer printed last.
PrintLines answer_lines(Sheet& answers, const QuestionRecord& q) {
  SheetLines out{answers, {}};
  Sheet& s = answers;
  const std::string& kind = q.question_type;
  if (s.line_count != 0 && !s.section_type.empty() && kind != s.current_section) {
    out.add();
    s.number = 0;
  }
  if (s.number == 0) s.number = 1;
  if (is_kind(kind)) s.current_section = kind;
  if (s.line_count == 0 || s.section_type.empty())
    for (int i = 0; i < 3; ++i) out.add();
  for (const std::string k : kKinds) {
    // The count is 3 only after the top-of-sheet lines: every sheet opens
    // with a header.
    if (s.line_count != 3 && s.current_section == k && s.section_type == k) {
      out.add();
    } else if (kind == k) {
      out.add({answer_header(k)});
      s.section_type = k;
      out.add();
      out.add({"DATA: ", q.data_line});
      out.add();
    }
    if (kind == k) answer_body(out, k, q);
  }
  return std::move(out.lines);
}

PrintLine answer_footer(int page_number, const std::string& test_title) {
  return {std::string(14, ' ') + "ANSWERS FOR PAGE #", double(page_number), " OF TEST - ",
          test_title};
}

}  // namespace testbank
