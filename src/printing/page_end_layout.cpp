// The end of a question page or an answer sheet.
#include "printing/layout.h"

namespace testbank {

PrintLines page_end_lines(Sheet& sheet, int footer_line, const PrintLine& footer) {
  SheetLines out{sheet, {}};
  do out.add();
  while (sheet.line_count < footer_line + 1);
  out.add(footer);
  out.add();
  out.add();
  return std::move(out.lines);
}

}  // namespace testbank
