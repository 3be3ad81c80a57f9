#pragma once
// The 80 x 25 colour text page as a pure model: cells, cursor, current
// colours and the writing rules. No I/O happens here.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace testbank {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;
inline constexpr int kScrollRows = 24;  // rows 1-24 scroll, row 25 never does

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// Attribute byte for colour f/b: f 0-15, or 16-31 for the same colour blinking.
inline std::uint8_t attribute_of(int fg, int bg) {
  int blink = fg >= 16 ? 0x80 : 0;
  return static_cast<std::uint8_t>(((bg & 7) << 4) | (fg & 15) | blink);
}

class Screen {
 public:
  Screen();

  Cell at(int row, int col) const { return cells_[index(row, col)]; }
  void set(int row, int col, Cell c) { cells_[index(row, col)] = c; }
  // Raw page access for screen images: offset is a byte offset into the
  // 4000-byte page (character byte, then attribute byte).
  void put_page_byte(int offset, std::uint8_t value);
  // n bytes from offset on in one copy; those outside the page are dropped.
  void put_page_bytes(long offset, const std::uint8_t* bytes, std::size_t n);

  // The characters of a row from col, len cells long (CP437 bytes).
  std::string text(int row, int col, int len) const;
  std::string row_text(int row) const { return text(row, 1, kCols); }

  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }  // 81 = past the end of the row
  void move_cursor(int row, int col) { row_ = row; col_ = col; }

  int fg() const { return fg_; }
  int bg() const { return bg_; }
  std::uint8_t current_attribute() const { return attribute_of(fg_, bg_); }
  void set_colour(int fg, int bg) { fg_ = fg; bg_ = bg; }

  // Cursor look, read by the devices.
  bool cursor_shown() const { return cursor_shown_; }
  void show_cursor(bool shown) { cursor_shown_ = shown; }
  bool insert_shape() const { return insert_shape_; }
  void set_insert_shape(bool insert) { insert_shape_ = insert; }
  // The overwrite-mode shape: first and last scan line of the 8-line cell.
  // Insert mode has its own, lines 4 to 7.
  int cursor_shape_first() const { return shape_first_; }
  int cursor_shape_last() const { return shape_last_; }
  void set_cursor_shape(int first, int last) { shape_first_ = first; shape_last_ = last; }

  // Writing rules.
  void clear();
  void write_item(std::string_view item);  // fit rule, then the characters
  void put_char(std::uint8_t ch);
  void end_line();
  void scroll_region();

  bool operator==(const Screen&) const = default;

 private:
  static int index(int row, int col) { return (row - 1) * kCols + (col - 1); }
  std::array<Cell, kRows * kCols> cells_;
  int row_ = 1, col_ = 1;
  int fg_ = 7, bg_ = 0;
  bool cursor_shown_ = false;
  bool insert_shape_ = false;
  int shape_first_ = 7, shape_last_ = 7;  // a thin underline
};

}  // namespace testbank
