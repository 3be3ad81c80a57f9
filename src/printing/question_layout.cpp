// A question as the next entry of the test page: in its section, numbered,
// in the layout of its kind.
#include "printing/kinds.h"
#include "printing/layout.h"

namespace testbank {

namespace {

const std::string kEmptyChoice(20, ' ');

// The kind's name, after 27, 26 or 25 spaces; any kind but 1 and 2 gets the
// header of kind 3.
std::string header_line(const std::string& kind) {
  const std::string k = kind == "1" || kind == "2" ? kind : "3";
  int indent = k == "1" ? 27 : k == "2" ? 26 : 25;
  return std::string(indent, ' ') + kind_name(k) + " QUESTIONS !";
}

// Puts the first character of line1 in column 8 for the numbers 1 to 99.
std::string marker(const std::string& kind, int number) {
  std::string m = kind == "3" ? "-- " : "__ ";
  return number >= 10 ? m : " " + m;
}

void header(SheetLines& out, const std::string& kind, const QuestionRecord& q) {
  out.add({header_line(kind)});
  out.sheet.section_type = kind;
  out.add();
  out.add({"DATA: ", q.data_line});
  out.add();
}

void body(SheetLines& out, const std::string& kind, const QuestionRecord& q) {
  Sheet& s = out.sheet;
  out.add({double(s.number), marker(kind, s.number), q.line1});
  ++s.number;
  if (kind == "1" || q.line2 != kEmptyLine2) out.add({"       ", q.line2});
  if (kind == "2") {
    out.add({"           A - ", q.choice_a});
    if (q.choice_b != kEmptyChoice) {
      out.add({"           B - ", q.choice_b});
      out.add({"           C - ", q.choice_c});
    }
  }
  if (kind == "3") out.add();
}

// Section changes, the number to print and the section the page is in.
void enter_section(SheetLines& out, const std::string& type) {
  Sheet& s = out.sheet;
  if (s.line_count != 0 && !s.section_type.empty() && type != s.current_section) {
    out.add();
    s.number = 0;
  }
  if (s.line_count == 0 && !s.section_type.empty() && type != s.current_section) {
    s.number = 0;
    s.section_type.clear();
  }
  if (s.number == 0) s.number = 1;
  if (is_kind(type)) s.current_section = type;
  // Every page opens with a header, also when its section goes on.
  if (s.line_count == 0 && type == s.current_section) s.section_type.clear();
}

}  // namespace

// Only a multiple-choice question that would open its section at the
// page length or below is refused; an open multiple-choice section takes
// any number of them.
bool question_fits(const Sheet& page, const QuestionRecord& q, int page_length) {
  return !(q.question_type == "2" && page.section_type != "2" && page.line_count >= page_length);
}

PrintLines question_lines(Sheet& page, const QuestionRecord& q) {
  SheetLines out{page, {}};
  enter_section(out, q.question_type);
  if (page.line_count == 0 || page.section_type.empty())
    for (int i = 0; i < 3; ++i) out.add();
  // The three kind blocks, true and false first: a separator or a header,
  // then the question itself in the block of its kind.
  for (const std::string kind : kKinds) {
    if (page.current_section == kind && page.section_type == kind)
      out.add();
    else if (q.question_type == kind)
      header(out, kind, q);
    if (q.question_type == kind) body(out, kind, q);
  }
  return std::move(out.lines);
}

PrintLine question_footer(int page_number, const std::string& test_title) {
  return {std::string(19, ' ') + "QUESTIONS  -  PAGE #", double(page_number), "OF TEST - ",
          test_title};
}

}  // namespace testbank
