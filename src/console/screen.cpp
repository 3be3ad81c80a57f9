#include "console/screen.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace testbank {

Screen::Screen() { cells_.fill(Cell{}); }

void Screen::put_page_byte(int offset, std::uint8_t value) {
  if (offset < 0 || offset >= kRows * kCols * 2) return;
  Cell& c = cells_[offset / 2];
  (offset % 2 == 0 ? c.ch : c.attr) = value;
}

// A cell is its character byte then its attribute byte, as in the page, so
// the page bytes land on the cells by a plain copy.
static_assert(sizeof(Cell) == 2 && offsetof(Cell, ch) == 0 && offsetof(Cell, attr) == 1);

void Screen::put_page_bytes(long offset, const std::uint8_t* bytes, std::size_t n) {
  constexpr long page = kRows * kCols * 2;
  long from = std::max(offset, 0L);
  long to = std::min(offset + static_cast<long>(n), page);
  if (from >= to) return;
  std::memcpy(reinterpret_cast<std::uint8_t*>(cells_.data()) + from, bytes + (from - offset),
              static_cast<std::size_t>(to - from));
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
  auto last_row = cells_.begin() + (kScrollRows - 1) * kCols;
  std::copy(cells_.begin() + kCols, last_row + kCols, cells_.begin());
  std::fill(last_row, last_row + kCols, Cell{' ', current_attribute()});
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
  // A row's worth at a time, in the colours of the item.
  const std::uint8_t attr = current_attribute();
  while (!item.empty()) {
    if (col_ > kCols) end_line();
    if (col_ < 1) {  // not on the row: the one cell the cursor names
      put_char(static_cast<std::uint8_t>(item.front()));
      item.remove_prefix(1);
      continue;
    }
    std::size_t n = std::min(item.size(), static_cast<std::size_t>(kCols + 1 - col_));
    Cell* out = &cells_[index(row_, col_)];
    for (std::size_t i = 0; i < n; ++i) out[i] = Cell{static_cast<std::uint8_t>(item[i]), attr};
    col_ += static_cast<int>(n);
    item.remove_prefix(n);
  }
}

}  // namespace testbank
