// The line editor fed key sequences: each byte an ordinary key, NUL plus
// the next byte an extended key. The cursor and the text stay in bounds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/line_editor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace testbank;
  if (size == 0) return 0;
  Screen screen;
  // The first byte picks where the line starts, as a form field would.
  screen.move_cursor(1 + data[0] % kRows, 1 + (data[0] * 7) % kCols);
  LineEditor editor(screen);
  for (size_t i = 1; i < size; ++i) {
    std::string key(1, static_cast<char>(data[i]));
    if (data[i] == 0 && i + 1 < size) key += static_cast<char>(data[++i]);
    LineEditor::Result r = editor.handle(key);
    if (editor.position() < 0 || editor.position() > static_cast<int>(editor.text().size()) ||
        editor.text().size() > LineEditor::kMaxLength)
      std::abort();
    if (r == LineEditor::Result::done) {
      editor.finish();
      return 0;
    }
    if (r == LineEditor::Result::broken) return 0;
  }
  return 0;
}
