#include "console/screen.h"

namespace testbank {

std::uint8_t attribute_of(int fg, int bg) {
  int blink = fg >= 16 ? 0x80 : 0;
  return static_cast<std::uint8_t>(((bg & 7) << 4) | (fg & 15) | blink);
}

Screen::Screen() { cells_.fill(Cell{}); }

void Screen::put_page_byte(int offset, std::uint8_t value) {
  if (offset < 0 || offset >= kRows * kCols * 2) return;
  Cell& c = cells_[offset / 2];
  (offset % 2 == 0 ? c.ch : c.attr) = value;
}

std::string Screen::text(int row, int col, int len) const {
  std::string out;
  for (int c = col; c < col + len && c <= kCols; ++c) out += static_cast<char>(at(row, c).ch);
  return out;
}

void Screen::clear() {
  cells_.fill(Cell{' ', current_attribute()});
  row_ = 1;
  col_ = 1;
}

void Screen::scroll_region() {
  for (int r = 1; r < kScrollRows; ++r)
    for (int c = 1; c <= kCols; ++c) set(r, c, at(r + 1, c));
  for (int c = 1; c <= kCols; ++c) set(kScrollRows, c, Cell{' ', current_attribute()});
}

void Screen::end_line() {
  if (row_ >= kScrollRows) {
    scroll_region();
    row_ = kScrollRows;
  } else {
    ++row_;
  }
  col_ = 1;
}

void Screen::put_char(std::uint8_t ch) {
  if (col_ > kCols) end_line();
  set(row_, col_, Cell{ch, current_attribute()});
  ++col_;
}

void Screen::write_item(std::string_view item) {
  int room = kCols + 1 - col_;
  if (col_ != 1 && static_cast<int>(item.size()) > room) end_line();
  for (char ch : item) put_char(static_cast<std::uint8_t>(ch));
}

}  // namespace testbank
