#include "console/terminal/renderer.h"

#include <algorithm>

#include "base/cp437.h"

namespace testbank::terminal {

namespace {

// PC colour numbers (blue 1, red 4 ...) to ANSI colour numbers (red 1, blue 4 ...).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Glyph {
  char bytes[4];
  std::uint8_t size;
};

// The UTF-8 form of every CP437 glyph, built once from the CP437 table.
// Byte 0 shows blank, as on the PC; a control code point never reaches the
// terminal, where it would act instead of show.
const Glyph& glyph(std::uint8_t ch) {
  static const auto table = [] {
    std::array<Glyph, 256> t{};
    for (int b = 0; b < 256; ++b) {
      char32_t cp = b == 0 ? U' ' : cp437_to_unicode(static_cast<std::uint8_t>(b));
      if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) cp = U' ';
      std::string utf8;
      append_utf8(utf8, cp);
      utf8.copy(t[b].bytes, sizeof t[b].bytes);
      t[b].size = static_cast<std::uint8_t>(std::min(utf8.size(), sizeof t[b].bytes));
    }
    return t;
  }();
  return table[ch];
}

void append_glyph(std::string& out, std::uint8_t ch) {
  const Glyph& g = glyph(ch);
  out.append(g.bytes, g.size);
}

// ESC [ n final, n left out when it is 1.
std::string csi(int n, char final) {
  std::string s = "\x1b[";
  if (n != 1) s += std::to_string(n);
  s += final;
  return s;
}

std::string cursor_position(int row, int col) {
  std::string s = "\x1b[";
  if (row != 1 || col != 1) s += std::to_string(row);
  if (col != 1) {
    s += ';';
    s += std::to_string(col);
  }
  s += 'H';
  return s;
}

constexpr int kInsertShapeLines = 4;  // lines 4 to 7

int shape_lines(int first, int last) { return std::clamp(last - first + 1, 1, 8); }

// The cursor for the current mode. The Linux console draws a share of the
// cell; other terminals have only a block and an underline, so the taller
// of the two mode shapes is the block and the other the underline.
std::string cursor_shape(const Screen& screen, bool linux_console) {
  int overwrite = shape_lines(screen.cursor_shape_first(), screen.cursor_shape_last());
  int lines = screen.insert_shape() ? kInsertShapeLines : overwrite;
  if (linux_console) {
    int size = lines <= 1 ? 2 : lines <= 3 ? 3 : lines == 4 ? 4 : lines <= 6 ? 5 : 6;
    return "\x1b[?" + std::to_string(size) + "c";
  }
  bool block = screen.insert_shape() ? kInsertShapeLines >= overwrite : overwrite > kInsertShapeLines;
  return block ? "\x1b[1 q" : "\x1b[3 q";
}

// The rows a cursor may go down by line feeds before an absolute move is shorter.
constexpr int kMaxLineFeeds = 4;

}  // namespace

Renderer::Look Renderer::look_of(Cell cell, bool blink_lit) const {
  Look l{cell.ch, static_cast<std::uint8_t>(cell.attr & 15),
         static_cast<std::uint8_t>((cell.attr >> 4) & 7), (cell.attr & 0x80) != 0};
  if (l.ch == 0) l.ch = ' ';  // byte 0 shows blank, as on the PC
  if (style_.soft_blink) {
    if (l.blink && !blink_lit) l.ch = ' ';
    l.blink = false;
  }
  return l;
}

// Of a blank cell the eye sees only the background; the cell under a shown
// cursor is kept exact, since some terminals draw the cursor in the cell's
// foreground colour.
bool Renderer::looks_same(const Look& shown, const Look& want, bool exact) const {
  if (exact || want.ch != ' ') return shown == want;
  return shown.ch == ' ' && shown.bg == want.bg;
}

bool Renderer::is_exact_cell(int row, int col) const { return row == exact_row_ && col == exact_col_; }

Renderer::Pen Renderer::pen_of(Look look) const {
  Pen p;
  int base = kAnsiColour[look.fg & 7];
  bool bright = look.fg >= 8;
  p.bold = bright && style_.eight_colours;
  p.fg = (bright && !style_.eight_colours ? 90 : 30) + base;
  p.bg = 40 + kAnsiColour[look.bg & 7];
  p.blink = look.blink;
  return p;
}

void Renderer::set_pen(std::string& out, Pen pen) {
  if (pen_ == pen) return;
  std::string params;
  auto add = [&](int v) {
    if (!params.empty()) params += ';';
    params += std::to_string(v);
  };
  if (!pen_) {
    add(0);
    if (pen.bold) add(1);
    if (pen.blink) add(5);
    add(pen.fg);
    add(pen.bg);
  } else {
    if (pen.bold != pen_->bold) add(pen.bold ? 1 : 22);
    if (pen.blink != pen_->blink) add(pen.blink ? 5 : 25);
    if (pen.fg != pen_->fg) add(pen.fg);
    if (pen.bg != pen_->bg) add(pen.bg);
  }
  out += "\x1b[";
  out += params;
  out += 'm';
  pen_ = pen;
}

// Between the cursor and (row, col) on the same row all cells are unchanged;
// sending them again in the current colours may be shorter than a move.
bool Renderer::rewrite_gap(std::string& out, int row, int col, size_t move_cost) {
  if (row != row_ || col_ == 0 || col <= col_ || !pen_) return false;
  size_t cost = 0;
  for (int c = col_; c < col; ++c) {
    const Look& l = shown_[(row - 1) * kCols + (c - 1)];
    bool blank = l.ch == ' ' && !is_exact_cell(row, c);
    if (blank ? pen_of(l).bg != pen_->bg : pen_of(l) != *pen_) return false;
    cost += glyph(l.ch).size;
    if (cost >= move_cost) return false;
  }
  for (int c = col_; c < col; ++c) {
    Look& l = shown_[(row - 1) * kCols + (c - 1)];
    append_glyph(out, l.ch);
    if (l.ch == ' ' && pen_of(l) != *pen_) l.fg = kUnknownFg;
  }
  col_ = col;
  return true;
}

void Renderer::move_to(std::string& out, int row, int col) {
  if (row == row_ && col == col_) return;
  std::string best = cursor_position(row, col);
  auto consider = [&](std::string s) {
    if (s.size() < best.size()) best = std::move(s);
  };
  int down = row - row_;
  if (row_ > 0 && row == row_ && col_ > 0) consider(col > col_ ? csi(col - col_, 'C') : csi(col_ - col, 'D'));
  if (row_ > 0 && col == 1 && down >= 0 && down <= kMaxLineFeeds)
    consider(std::string(1, '\r').append(down, '\n'));
  if (row_ > 0 && col == col_ && down > 0 && down <= kMaxLineFeeds) consider(std::string(down, '\n'));
  if (rewrite_gap(out, row, col, best.size())) return;
  out += best;
  row_ = row;
  col_ = col;
}

// A run of blank cells on one background from (row, col), where (row, col)
// must change: erased in one sequence (the terminal fills erased cells with
// the current background) when that is shorter than sending the spaces.
// Returns the last column erased, or 0 when the cells are better sent. A
// terminal that erases in its default colours (GNU screen) gets the spaces.
int Renderer::erase_run(std::string& out, const Screen& screen, int row, int col, bool blink_lit) {
  if (!style_.erase_in_colour) return 0;
  Look first = look_of(screen.at(row, col), blink_lit);
  if (first.ch != ' ' || is_exact_cell(row, col)) return 0;
  int end = col, last_changed = col;
  for (int c = col + 1; c <= kCols; ++c) {
    Look l = look_of(screen.at(row, c), blink_lit);
    if (l.ch != ' ' || l.bg != first.bg || is_exact_cell(row, c)) break;
    end = c;
    if (!shown_valid_ || !looks_same(shown_[(row - 1) * kCols + (c - 1)], l, false)) last_changed = c;
  }
  int spaces = last_changed - col + 1;
  std::string erase = end == kCols ? "\x1b[K" : csi(spaces, 'X');
  // Erasing leaves the cursor where it is: the next change may need a move.
  constexpr int kMoveAfter = 4;
  if (spaces <= static_cast<int>(erase.size()) + kMoveAfter) return 0;
  move_to(out, row, col);
  Pen pen = pen_ ? *pen_ : pen_of(first);
  pen.bg = pen_of(first).bg;
  set_pen(out, pen);
  out += erase;
  int erased = end == kCols ? kCols : last_changed;
  for (int c = col; c <= erased; ++c) shown_[(row - 1) * kCols + (c - 1)] = {' ', kUnknownFg, first.bg, false};
  return last_changed;
}

// A blank cell is drawn in the pen already set, with only the background
// changed when it differs: its foreground is then unknown.
void Renderer::draw_cells(std::string& out, const Screen& screen, bool blink_lit) {
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      Look look = look_of(screen.at(r, c), blink_lit);
      Look& shown = shown_[(r - 1) * kCols + (c - 1)];
      bool exact = is_exact_cell(r, c);
      if (shown_valid_ && looks_same(shown, look, exact)) continue;
      if (int last = erase_run(out, screen, r, c, blink_lit)) {
        c = last;
        continue;
      }
      move_to(out, r, c);
      Pen pen = pen_of(look);
      if (look.ch == ' ' && !exact && pen_) {
        Pen kept = *pen_;
        kept.bg = pen.bg;
        if (kept != pen) look.fg = kUnknownFg;
        pen = kept;
      }
      set_pen(out, pen);
      append_glyph(out, look.ch);
      shown = look;
      // After column 80 the cursor stays or waits to wrap, by the window's width.
      col_ = c == kCols ? 0 : c + 1;
    }
  }
}

void Renderer::place_cursor(std::string& out, const Screen& screen) {
  bool visible = screen.cursor_shown();
  if (visible) {
    std::string shape = cursor_shape(screen, style_.linux_console);
    if (cursor_shape_ != shape) out += shape;
    cursor_shape_ = shape;
    move_to(out, std::clamp(screen.cursor_row(), 1, kRows), std::clamp(screen.cursor_col(), 1, kCols));
    if (cursor_visible_ != true) out += "\x1b[?25h";
  } else if (cursor_visible_ != false) {
    out += "\x1b[?25l";
  }
  cursor_visible_ = visible;
}

std::string Renderer::draw(const Screen& screen, bool blink_lit) {
  std::string out;
  exact_row_ = exact_col_ = 0;
  if (screen.cursor_shown()) {
    exact_row_ = std::clamp(screen.cursor_row(), 1, kRows);
    exact_col_ = std::clamp(screen.cursor_col(), 1, kCols);
  }
  if (!shown_valid_) {
    out += "\x1b[0m\x1b[2J";  // the window around the 80 x 25 page in the terminal's colours
    pen_.reset();
    row_ = col_ = 0;
  }
  draw_cells(out, screen, blink_lit);
  place_cursor(out, screen);
  shown_valid_ = true;
  return out;
}

void Renderer::invalidate() {
  shown_valid_ = false;
  pen_.reset();
  row_ = col_ = 0;
  cursor_visible_.reset();
  cursor_shape_.reset();
}

bool has_blinking(const Screen& screen) {
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c)
      if (screen.at(r, c).attr & 0x80) return true;
  return false;
}

std::string window_too_small_notice(int cols, int rows) {
  return "\x1b[0m\x1b[2J\x1b[H\x1b[?25l"
         "Please enlarge the window\r\n"
         "to at least 80 x 25\r\n"
         "(it is " + std::to_string(cols) + " x " + std::to_string(rows) + " now).";
}

}  // namespace testbank::terminal
