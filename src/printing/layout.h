#pragma once
// The layout of a printed page, with no printer and no screen: the layout
// functions turn a question or an answer into the printed lines, stepping
// the Sheet of the page as they go, and say whether a question still fits.
// The same Sheet serves the question page and the answer sheet.
// One header for the three layout sources: question_layout.cpp,
// answer_layout.cpp and page_end_layout.cpp.
#include <string>
#include <vector>

#include "printer/print_item.h"
#include "session/sheet.h"
#include "store/question_record.h"

namespace testbank {

using PrintLine = std::vector<PrintItem>;
using PrintLines = std::vector<PrintLine>;

// The lines of a question page: the too-long check, then the question in
// its section, numbered, stepping the sheet as the page does.
bool question_fits(const Sheet& page, const QuestionRecord& q, int page_length);
PrintLines question_lines(Sheet& page, const QuestionRecord& q);
// The question that makes the count pass page_length + 1 ends the page.
inline bool page_full(const Sheet& page, int page_length) {
  return page.line_count > page_length + 1;
}

// The lines of one answer on the answer sheet.
PrintLines answer_lines(Sheet& answers, const QuestionRecord& q);
// The header of a kind's section on an answer sheet.
std::string answer_header(const std::string& kind);

// The line on which the footer stands, counted from 0: page_length + 8.
inline int footer_line_of(int page_length) { return page_length + 8; }

// Blank lines down to the footer, the footer, two blank lines: the end of a
// question page or an answer sheet. A page whose count has passed the
// footer line already gets one blank line and its footer right after it.
PrintLines page_end_lines(Sheet& sheet, int footer_line, const PrintLine& footer);
PrintLine question_footer(int page_number, const std::string& test_title);
PrintLine answer_footer(int page_number, const std::string& test_title);

// Lines being laid out on a sheet: each one added is counted there.
struct SheetLines {
  Sheet& sheet;
  PrintLines lines;
  void add(PrintLine items = {}) {
    lines.push_back(std::move(items));
    ++sheet.line_count;
  }
};

}  // namespace testbank
