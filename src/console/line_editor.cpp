/*
 * Turns key texts into edits of one line and keeps its echo on the screen in step. handle sorts a
 * key into extended, control or ordinary; edits of the text go through set_text, which redraws the
 * echo, and place_cursor then shows pos_. A redraw can scroll the page and lower start_, so a cell
 * index must not be kept across it, and place_cursor has to come after both the text and pos_ are
 * final.
 */
#include "console/line_editor.h"

#include <cctype>

#include "console/keys.h"

namespace testbank {

namespace {
constexpr int kRegionCells = kScrollRows * kCols;
bool is_word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
}  // namespace

LineEditor::LineEditor(Screen& screen)
    : screen_(screen),
      start_((screen.cursor_row() - 1) * kCols + std::min(screen.cursor_col(), kCols + 1) - 1),
      attr_(screen.current_attribute()) {
  if (screen.cursor_col() > kCols) {  // past the end of a full row: begin on the next
    screen_.end_line();
    start_ = (screen_.cursor_row() - 1) * kCols;
  }
}

LineEditor::Result LineEditor::handle(const std::string& k) {
  if (key::is_extended(k)) return handle_extended(k[1]);
  if (k.size() != 1) return Result::refused;
  // Unsigned, since a CP437 byte from 128 up could be negative as a char and pass for a control
  // code.
  unsigned char c = static_cast<unsigned char>(k[0]);
  if (c < 32) return handle_control(c);
  return type_char(k[0]);
}

LineEditor::Result LineEditor::handle_extended(char scan) {
  // Cleared for Ins, which toggles insert mode, and Del, which keeps it; the other keys that get
  // past the switch turn it off.
  bool moves = true;
  switch (scan) {
    case 'K': if (pos_ > 0) --pos_; break;
    case 'M':
      if (pos_ < static_cast<int>(text_.size())) ++pos_;
      else if (text_.size() < kMaxLength) { set_text(text_ + ' '); ++pos_; }
      else return Result::refused;  // the space would be a 256th character
      break;
    case 'G': pos_ = 0; break;
    case 'O': pos_ = static_cast<int>(text_.size()); break;
    case 's': word_left(); break;
    case 't': word_right(); break;
    case 'u': set_text(text_.substr(0, pos_)); break;
    case 'R': insert_ = !insert_; moves = false; break;
    case 'S':
      moves = false;
      if (pos_ < static_cast<int>(text_.size())) set_text(text_.substr(0, pos_) + text_.substr(pos_ + 1));
      break;
    case 'H': case 'P': case 'I': case 'Q': return Result::editing;  // ignored quietly
    default: return Result::refused;
  }
  if (moves) insert_ = false;
  place_cursor();
  return Result::editing;
}

LineEditor::Result LineEditor::handle_control(unsigned char c) {
  switch (c) {
    case '\r': return Result::done;
    case 0x03: return Result::broken;
    case '\b':
      if (pos_ > 0) { set_text(text_.substr(0, pos_ - 1) + text_.substr(pos_)); --pos_; }
      place_cursor();
      return Result::editing;
    case '\t': {
      // Spaces up to the next multiple of 8, counted in the text and not on the screen: 5 from
      // position 3, 8 from position 8. They are inserted in either mode, and refused as a whole if
      // they would pass 255.
      int n = 8 - pos_ % 8;
      if (static_cast<int>(text_.size()) + n > kMaxLength) return Result::refused;
      set_text(text_.substr(0, pos_) + std::string(n, ' ') + text_.substr(pos_));
      pos_ += n;
      place_cursor();
      return Result::editing;
    }
    case 0x1b: case 0x15:  // Esc, Ctrl+U
      set_text("");
      pos_ = 0;
      insert_ = false;
      place_cursor();
      return Result::editing;
    case 0x0b: return handle_extended('G');  // Ctrl+K
    case 0x0e: return handle_extended('O');  // Ctrl+N
    case 0x02: return handle_extended('s');  // Ctrl+B
    case 0x06: return handle_extended('t');  // Ctrl+F
    case 0x05: return handle_extended('u');  // Ctrl+E
    case 0x12: return handle_extended('R');  // Ctrl+R
    default: return Result::refused;
  }
}

LineEditor::Result LineEditor::type_char(char c) {
  // Overwriting inside the text keeps its length, so a full line of 255 can still be typed over.
  bool grows = insert_ || pos_ == static_cast<int>(text_.size());
  if (grows && text_.size() >= kMaxLength) return Result::refused;
  std::string t = text_;
  if (grows) t.insert(t.begin() + pos_, c);
  else t[pos_] = c;
  set_text(std::move(t));
  ++pos_;
  place_cursor();
  return Result::editing;
}

void LineEditor::set_text(std::string text) {
  int old_length = static_cast<int>(text_.size());
  text_ = std::move(text);
  redraw(old_length);
}

// Writes the echo from its start; scrolls rows 1-24 while it would pass the
// end of row 24, moving the start up with the scrolled text.
void LineEditor::redraw(int old_length) {
  int len = static_cast<int>(text_.size());
  // With start_ 1900, 21 characters would end at 1921 of the region's 1920 cells, so one scroll
  // moves start_ to 1820. An echo that begins below the region never scrolls it.
  while (start_ + len > kRegionCells && start_ < kRegionCells) {
    screen_.scroll_region();
    start_ -= kCols;
  }
  // Covers the longer of the two texts, so spaces wipe what a shortened text leaves behind.
  int shown = std::max(len, old_length);
  for (int i = 0; i < shown; ++i) {
    int cell = start_ + i;
    if (cell >= kRows * kCols) break;
    std::uint8_t ch = i < len ? static_cast<std::uint8_t>(text_[i]) : ' ';
    screen_.set(cell / kCols + 1, cell % kCols + 1, Cell{ch, attr_});
  }
}

void LineEditor::place_cursor() {
  int cell = start_ + pos_;
  // Text that just fills its row keeps the cursor there: with start_ 0 and 80 characters it goes
  // to row 1, column 81, not to row 2.
  if (pos_ > 0 && pos_ == static_cast<int>(text_.size()) && cell % kCols == 0) {
    screen_.move_cursor(cell / kCols, kCols + 1);  // past the end of the row
  } else if (cell >= kRegionCells && start_ < kRegionCells) {
    // The cursor would sit below row 24 (Right at the end of a full row 24).
    screen_.scroll_region();
    start_ -= kCols;
    place_cursor();
  } else {
    screen_.move_cursor(cell / kCols + 1, cell % kCols + 1);
  }
}

// Skips the gap first, then the word: in "ab cd" from 5 to 3, then to 0.
void LineEditor::word_left() {
  while (pos_ > 0 && !is_word_char(text_[pos_ - 1])) --pos_;
  while (pos_ > 0 && is_word_char(text_[pos_ - 1])) --pos_;
}

// Skips the rest of the word, then the gap: in "ab cd" from 0 to 3.
void LineEditor::word_right() {
  int len = static_cast<int>(text_.size());
  while (pos_ < len && is_word_char(text_[pos_])) ++pos_;
  while (pos_ < len && !is_word_char(text_[pos_])) ++pos_;
}

void LineEditor::finish() { screen_.end_line(); }

}  // namespace testbank
