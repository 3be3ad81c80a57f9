#pragma once
// Screen frames to terminal bytes. Pure: the renderer keeps a model of what
// the terminal shows (cells, colours, cursor) and turns the next frame into
// the bytes that change only what differs.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/screen.h"

namespace testbank::terminal {

struct RenderStyle {
  bool eight_colours = false;  // bright foregrounds as bold over the 8 base colours
  bool soft_blink = false;     // blink by redrawing the blinking cells, not SGR 5
  bool linux_console = false;  // cursor shapes by the Linux console's own sequence
  bool erase_in_colour = true;  // ESC[K and ESC[nX fill with the current background;
                                // without it blank runs are sent as spaces
};

class Renderer {
 public:
  explicit Renderer(RenderStyle style = {}) : style_(style) {}

  // The bytes that turn what the terminal shows into `screen`. blink_lit is
  // the soft-blink phase: when false, blinking cells show blank.
  std::string draw(const Screen& screen, bool blink_lit = true);
  // What the terminal shows is unknown: the next draw clears the window and
  // sends every cell.
  void invalidate();

  const RenderStyle& style() const { return style_; }

 private:
  // A cell as the terminal shows it.
  struct Look {
    std::uint8_t ch = 0, fg = 0, bg = 0;
    bool blink = false;
    bool operator==(const Look&) const = default;
  };
  // SGR state: foreground and background codes, bold, blink.
  struct Pen {
    int fg = 0, bg = 0;
    bool bold = false, blink = false;
    bool operator==(const Pen&) const = default;
  };

  // The foreground of a blank cell drawn in another cell's pen.
  static constexpr std::uint8_t kUnknownFg = 0xFF;

  Look look_of(Cell cell, bool blink_lit) const;
  bool looks_same(const Look& shown, const Look& want, bool exact) const;
  bool is_exact_cell(int row, int col) const;
  Pen pen_of(Look look) const;
  void set_pen(std::string& out, Pen pen);
  void move_to(std::string& out, int row, int col);
  bool rewrite_gap(std::string& out, int row, int col, size_t move_cost);
  int erase_run(std::string& out, const Screen& screen, int row, int col, bool blink_lit);
  void draw_cells(std::string& out, const Screen& screen, bool blink_lit);
  void place_cursor(std::string& out, const Screen& screen);

  RenderStyle style_;
  std::array<Look, kRows * kCols> shown_{};
  bool shown_valid_ = false;
  std::optional<Pen> pen_;
  int row_ = 0, col_ = 0;  // where the terminal's cursor is; 0 = unknown
  int exact_row_ = 0, exact_col_ = 0;  // the shown cursor's cell in this draw; 0 = none
  std::optional<bool> cursor_visible_;
  std::optional<std::string> cursor_shape_;  // the shape sequence last sent
};

// Whether any cell of the screen blinks.
bool has_blinking(const Screen& screen);

// The bytes that show a short notice asking for a window of at least 80 x 25.
std::string window_too_small_notice(int cols, int rows);

}  // namespace testbank::terminal
