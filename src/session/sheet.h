#pragma once
// The line count, numbering and section trackers of one printed page: a
// question page or an answer sheet (the printing lays the lines out).
#include <string>

namespace testbank {

struct Sheet {
  // Lines printed on the page, blank lines included.
  int line_count = 0;
  // The number the next entry receives; 0: the numbering starts again at 1.
  int number = 0;
  // The kind whose header was printed last; "" when no header has been
  // printed on this page yet.
  std::string section_type;
  // The kind of the entry printed last.
  std::string current_section;
};

}  // namespace testbank
