#pragma once
// The line editor behind line_input: the edited text, its echo on the
// screen (wrapping at column 80, scrolling rows 1-24) and the editing keys.
// Pure: it works on a Screen and reports what the console must do.
#include <string>

#include "console/screen.h"

namespace testbank {

class LineEditor {
 public:
  static constexpr int kMaxLength = 255;
  enum class Result { editing, refused, done, broken };

  explicit LineEditor(Screen& screen);

  // Applies one key text. `refused` means: sound a beep.
  Result handle(const std::string& key);
  // Ends the line from the row the cursor is on (after Enter).
  void finish();

  const std::string& text() const { return text_; }
  int position() const { return pos_; }
  bool insert_mode() const { return insert_; }

 private:
  Result handle_extended(char scan);
  Result handle_control(unsigned char c);
  Result type_char(char c);
  void set_text(std::string text);
  void redraw(int old_length);
  void place_cursor();
  void word_left();
  void word_right();

  Screen& screen_;
  std::string text_;
  int pos_ = 0;
  bool insert_ = false;
  int start_;  // cell index (row * 80 + col, 0-based) where the echo begins
  std::uint8_t attr_;
};

}  // namespace testbank
