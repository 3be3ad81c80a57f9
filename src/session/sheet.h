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

  // A new test begins on this sheet: numbering from 1, and the next entry
  // opens with the top-of-page blank lines and a header.
  void begin_test() {
    number = 0;
    section_type.clear();
    current_section.clear();
  }
};

}  // namespace testbank
