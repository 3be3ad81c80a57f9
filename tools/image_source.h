#pragma once
// The text form of a screen image, as kept in screens/*.txt:
//
//   image: KORVAST.MEN
//   legend: W=15/1 C=11/1 Y=14/0
//   characters:
//   |<80 characters>|        25 rows, UTF-8, CP437 glyphs
//   colours:
//   |<80 legend keys>|       25 rows, one key per cell
//
// Each legend entry names one colour f/b (f 0-31, 16-31 blinking; b 0-7)
// by a single character. The bars mark the ends of a row so that trailing
// spaces survive any editor; a row holds exactly 80 cells between them.
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace testbank {

// A fault in a source text, at a 1-based line and column (in characters).
struct ImageSourceError : std::runtime_error {
  ImageSourceError(int line, int column, const std::string& what)
      : std::runtime_error(where(line, column) + what), line(line), column(column), reason(what) {}
  int line;
  int column;
  std::string reason;  // the fault without its place

 private:
  static std::string where(int line, int column) {
    std::string s = "line ";
    s += std::to_string(line);
    s += ", column ";
    s += std::to_string(column);
    s += ": ";
    return s;
  }
};

struct ImageSource {
  std::string name;  // the image file name from the "image:" line
  Screen screen;     // every cell as the source gives it
};

// Reads a source text. Throws ImageSourceError.
ImageSource parse_image_source(std::string_view text);

// Writes the source text of a screen. The legend is canonical: keys are
// given in order of first use (row by row), each the preferred letter of its
// foreground colour (k b g c r m o w K B G C R M Y W for 0-15) or, when that
// letter is taken, the next free key of a fixed pool. So a source written
// this way comes back unchanged from parse and render.
std::string render_image_source(const Screen& screen, const std::string& name);

}  // namespace testbank
