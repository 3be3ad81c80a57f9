// The renderer: from the frame the terminal shows to the next, only the
// bytes that change what differs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <vector>

#include "base/cp437.h"
#include "console/terminal/renderer.h"

using namespace testbank;
using terminal::Renderer;
using terminal::RenderStyle;

namespace {

Screen blank() { return Screen{}; }

// Every cell a dot: no cell is blank, so the cursor's cell is drawn once.
Screen dotted() {
  Screen s;
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) s.set(r, c, {'.', 0x07});
  return s;
}

// A renderer that has drawn `shown` already.
Renderer showing(const Screen& shown, RenderStyle style = {}) {
  Renderer r(style);
  r.draw(shown);
  return r;
}

Screen with(std::function<void(Screen&)> change) {
  Screen s;
  change(s);
  return s;
}

// The bytes left once every CSI sequence, CR and LF are taken out.
std::string text_without_sequences(const std::string& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      i += 2;
      while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E)) ++i;
    } else if (bytes[i] != '\r' && bytes[i] != '\n') {
      out += bytes[i];
    }
  }
  return out;
}

}  // namespace

TEST(Renderer, SendsOnlyWhatChanged) {
  struct Case {
    const char* name;
    std::function<void(Screen&)> change;
    std::string bytes;
  };
  const Case cases[] = {
      {"nothing", [](Screen&) {}, ""},
      {"one cell", [](Screen& s) { s.set(3, 5, {'A', 0x07}); }, "\x1b[3;5HA"},
      {"a colour change", [](Screen& s) { s.set(1, 1, {'X', 0x1E}); }, "\x1b[H\x1b[93;44mX"},
      {"colour back to the pen", [](Screen& s) {
         s.set(1, 1, {'X', 0x1E});
         s.set(1, 2, {'Y', 0x17});
       }, "\x1b[H\x1b[93;44mX\x1b[37mY"},
      {"a short gap is sent again", [](Screen& s) {
         s.set(2, 1, {'a', 0x07});
         s.set(2, 3, {'b', 0x07});
       }, "\x1b[2Ha b"},
      {"a long gap is skipped", [](Screen& s) {
         s.set(2, 1, {'a', 0x07});
         s.set(2, 40, {'b', 0x07});
       }, "\x1b[2Ha\x1b[38Cb"},
      {"column 80 then the next row", [](Screen& s) {
         s.set(2, 80, {'a', 0x07});
         s.set(3, 1, {'b', 0x07});
       }, "\x1b[2;80Ha\r\nb"},
  };
  for (const Case& c : cases) {
    Renderer r = showing(blank());
    EXPECT_EQ(r.draw(with(c.change)), c.bytes) << c.name;
  }
}

TEST(Renderer, ABlankCellNeedsOnlyItsBackground) {
  struct Case {
    const char* name;
    std::function<void(Screen&)> change;
    std::string bytes;
  };
  const Case cases[] = {
      {"a blank in another foreground looks the same", [](Screen& s) { s.set(1, 1, {' ', 0x0E}); }, ""},
      {"byte 0 is blank", [](Screen& s) { s.set(1, 1, {0, 0x0C}); }, ""},
      {"a blank on another background keeps the pen's foreground",
       [](Screen& s) { s.set(1, 1, {' ', 0x1E}); }, "\x1b[H\x1b[44m "},
      {"letters, then blanks on blue, then a letter on blue",
       [](Screen& s) {
         s.set(1, 1, {'A', 0x0E});
         s.set(1, 2, {' ', 0x17});
         s.set(1, 3, {' ', 0x1C});
         s.set(1, 4, {'B', 0x1E});
       }, "\x1b[H\x1b[93mA\x1b[44m  B"},
  };
  for (const Case& c : cases) {
    Renderer r = showing(blank());
    EXPECT_EQ(r.draw(with(c.change)), c.bytes) << c.name;
  }
  // Under a shown cursor the cell is drawn exactly, in its own foreground.
  Renderer r = showing(with([](Screen& s) { s.set(1, 2, {' ', 0x1E}); }));
  Screen s = with([](Screen& s) {
    s.set(1, 2, {' ', 0x1F});
    s.move_cursor(1, 2);
    s.show_cursor(true);
  });
  std::string bytes = r.draw(s);
  EXPECT_NE(bytes.find("97"), std::string::npos) << "no bright white for the cursor's cell";
  EXPECT_EQ(r.draw(s), "");
}

TEST(Renderer, AGapInOtherColoursIsSkipped) {
  auto grey = [](Screen& s) { s.set(2, 2, {' ', 0x70}); };
  Renderer r = showing(with(grey));
  EXPECT_EQ(r.draw(with([&](Screen& s) {
              grey(s);
              s.set(2, 1, {'a', 0x07});
              s.set(2, 3, {'b', 0x07});
            })),
            "\x1b[2Ha\x1b[Cb");
}

TEST(Renderer, ChangesAcrossRowsUseTheShortestMove) {
  Renderer r = showing(blank());
  r.draw(with([](Screen& s) { s.set(10, 20, {'a', 0x07}); }));
  Screen next = with([](Screen& s) {
    s.set(10, 20, {'a', 0x07});
    s.set(11, 21, {'b', 0x07});  // straight down after writing col 20
    s.set(13, 1, {'c', 0x07});   // CR and two line feeds
    s.set(13, 2, {'d', 0x07});
  });
  EXPECT_EQ(r.draw(next), "\nb\r\n\ncd");
}

TEST(Renderer, FullImageClearsTheWindowAndSendsEveryCell) {
  std::string row(80, '.');
  std::string expected = "\x1b[0m\x1b[2J\x1b[H\x1b[0;37;40m" + row;
  for (int r = 2; r <= kRows; ++r) expected += "\r\n" + row;
  expected += "\x1b[?25l";
  Renderer r;
  EXPECT_EQ(r.draw(dotted()), expected);

  r.invalidate();  // after a resize or a resume: everything again
  EXPECT_EQ(r.draw(dotted()), expected);
}

TEST(Renderer, RunsOfBlankCellsAreErasedInTheirBackground) {
  // A blank screen: each row erased to its end in the pen's background.
  std::string expected = "\x1b[0m\x1b[2J\x1b[H\x1b[0;37;40m\x1b[K";
  for (int r = 2; r <= kRows; ++r) expected += "\n\x1b[K";
  EXPECT_EQ(Renderer().draw(blank()) , expected + "\x1b[?25l");

  Renderer r = showing(dotted());
  Screen s = dotted();
  for (int c = 11; c <= 30; ++c) s.set(2, c, {' ', 0x17});  // twenty blue blanks
  s.set(2, 31, {'x', 0x17});
  for (int c = 41; c <= 80; ++c) s.set(3, c, {' ', 0x40});  // red to the end of the row
  EXPECT_EQ(r.draw(s), "\x1b[2;11H\x1b[44m\x1b[20X\x1b[20Cx\x1b[3;41H\x1b[41m\x1b[K");
  // A few blanks cost less as spaces.
  Screen few = s;
  for (int c = 5; c <= 8; ++c) few.set(5, c, {' ', 0x07});
  EXPECT_EQ(r.draw(few), "\x1b[5;5H\x1b[40m    ");
  // The terminal shows what the screen holds, cell for cell.
  EXPECT_EQ(text_without_sequences(r.draw(few)), "");
}

TEST(Renderer, EightColourTerminalShowsBrightAsBold) {
  Screen next = with([](Screen& s) {
    s.set(1, 1, {'X', 0x1E});  // yellow on blue
    s.set(1, 2, {'Y', 0x17});  // white on blue
    s.set(1, 3, {'Z', 0x1F});  // bright white on blue
  });
  Renderer r = showing(blank(), RenderStyle{.eight_colours = true});
  EXPECT_EQ(r.draw(next), "\x1b[H\x1b[1;33;44mX\x1b[22;37mY\x1b[1mZ");
}

TEST(Renderer, BlinkAsSgr5) {
  Screen next = with([](Screen& s) {
    s.set(1, 1, {'B', 0x9C});  // blinking light red on blue
    s.set(1, 2, {'n', 0x1C});
  });
  Renderer r = showing(blank());
  EXPECT_EQ(r.draw(next), "\x1b[H\x1b[5;91;44mB\x1b[25mn");
}

TEST(Renderer, SoftBlinkTogglesOnlyTheBlinkingCells) {
  Screen s = with([](Screen& s) {
    s.set(1, 1, {'B', 0x9C});
    s.set(1, 2, {'n', 0x1C});
  });
  Renderer r = showing(blank(), RenderStyle{.soft_blink = true});
  EXPECT_EQ(r.draw(s, true), "\x1b[H\x1b[91;44mBn");
  EXPECT_EQ(r.draw(s, false), "\r ");  // blank in its colours, no SGR 5
  EXPECT_EQ(r.draw(s, false), "");
  EXPECT_EQ(r.draw(s, true), "\rB");
}

TEST(Renderer, ControlBytesAreDrawnAsGlyphs) {
  struct Case {
    std::uint8_t ch;
    const char* glyph;
  };
  for (auto c : {Case{0x00, " "}, Case{0x01, "☺"}, Case{0x07, "•"}, Case{0x0A, "◙"},
                 Case{0x0D, "♪"}, Case{0x1B, "←"}, Case{0x7F, "⌂"}, Case{0x9B, "¢"},
                 Case{0xC9, "╔"}, Case{0xCD, "═"}, Case{0xDB, "█"}, Case{0xFF, "\u00a0"}}) {
    Renderer r = showing(with([](Screen& s) { s.set(1, 1, {'x', 0x07}); }));
    EXPECT_EQ(r.draw(with([&](Screen& s) { s.set(1, 1, {c.ch, 0x07}); })),
              std::string("\x1b[H") + c.glyph)
        << int(c.ch);
  }
}

TEST(Renderer, NoByteOfAnyCellActsOnTheTerminal) {
  Screen all;
  for (int b = 0; b < 256; ++b) all.set(1 + b / 80, 1 + b % 80, {static_cast<std::uint8_t>(b), 0x07});
  std::string text = text_without_sequences(Renderer().draw(all));
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    EXPECT_FALSE(c < 0x20 || c == 0x7F) << "control byte " << int(c) << " at " << i;
    bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0;
    EXPECT_FALSE(c1) << "C1 control at " << i;
  }
}

TEST(Renderer, CursorShownAndShapedWhileReadingHiddenOtherwise) {
  Renderer r = showing(dotted());
  Screen s = dotted();
  s.show_cursor(true);
  s.move_cursor(5, 10);
  EXPECT_EQ(r.draw(s), "\x1b[3 q\x1b[5;10H\x1b[?25h");  // the thin underline of line 7
  s.set_insert_shape(true);
  EXPECT_EQ(r.draw(s), "\x1b[1 q");  // insert's half cell is the taller: a block
  s.move_cursor(5, 81);  // past the end of the row: shown on column 80
  EXPECT_EQ(r.draw(s), "\x1b[70C");
  s.move_cursor(5, 3);
  EXPECT_EQ(r.draw(s), "\x1b[77D");
  s.show_cursor(false);
  EXPECT_EQ(r.draw(s), "\x1b[?25l");
}

// The fields are read with an overwrite cursor of lines 3-7, taller than
// insert's 4-7: the taller of the two is drawn as the block.
TEST(Renderer, TheOverwriteShapeSetByLocateDecidesWhichModeShowsTheBlock) {
  Renderer r = showing(dotted());
  Screen s = dotted();
  s.show_cursor(true);
  s.set_cursor_shape(3, 7);
  EXPECT_EQ(r.draw(s), "\x1b[1 q\x1b[H\x1b[?25h");
  s.set_insert_shape(true);
  EXPECT_EQ(r.draw(s), "\x1b[3 q");
}

TEST(Renderer, LinuxConsoleCursorShapesFollowTheLinesOfTheCell) {
  Renderer r = showing(dotted(), RenderStyle{.linux_console = true});
  Screen s = dotted();
  s.show_cursor(true);
  EXPECT_EQ(r.draw(s), "\x1b[?2c\x1b[H\x1b[?25h");  // line 7: underline
  s.set_cursor_shape(3, 7);
  EXPECT_EQ(r.draw(s), "\x1b[?5c");  // five lines: two thirds
  s.set_insert_shape(true);
  EXPECT_EQ(r.draw(s), "\x1b[?4c");  // lines 4-7: half
}

TEST(WindowNotice, AsksForTheSizeAndNamesTheCurrentOne) {
  std::string n = terminal::window_too_small_notice(60, 20);
  EXPECT_NE(n.find("80 x 25"), std::string::npos);
  EXPECT_NE(n.find("60 x 20"), std::string::npos);
}

namespace {

// A small model of a terminal: what the renderer's bytes leave in each
// cell (glyph, foreground and background codes), for the sequences the
// renderer sends. Erasing fills with the current background (as xterm,
// tmux and the Linux console do), or without back-colour erase with the
// default one (as GNU screen does), and leaves the foreground unknown.
struct ModelTerminal {
  bool back_colour_erase = true;
  struct Shown {
    std::string glyph = " ";
    int fg = -1, bg = 40;
  };
  std::vector<Shown> cells = std::vector<Shown>(kRows * kCols);
  int row = 1, col = 1, fg = 37, bg = 40;
  bool bold = false;

  void csi(const std::string& params, char final) {
    std::vector<int> p;
    std::string cur;
    for (char c : params + ";") {
      if (c == ';') {
        p.push_back(cur.empty() || cur[0] == '?' ? -1 : std::stoi(cur));
        cur.clear();
      } else if (c != ' ') {
        cur += c;
      }
    }
    int n = p.empty() || p[0] <= 0 ? 1 : p[0];
    switch (final) {
      case 'H': row = n; col = p.size() > 1 && p[1] > 0 ? p[1] : 1; break;
      case 'C': col += n; break;
      case 'D': col -= n; break;
      case 'X': for (int i = 0; i < n && col + i <= kCols; ++i) at(row, col + i) = {" ", -1, erased()}; break;
      case 'K': for (int c = col; c <= kCols; ++c) at(row, c) = {" ", -1, erased()}; break;
      case 'J': for (auto& c : cells) c = {" ", -1, 40}; break;
      case 'm':
        for (int v : p) {
          if (v <= 0) { fg = 37; bg = 40; bold = false; }
          else if (v == 1) bold = true;
          else if (v == 22) bold = false;
          else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) fg = v;
          else if (v >= 40 && v <= 47) bg = v;
        }
        break;
      default: break;  // cursor shape and visibility
    }
  }
  int erased() const { return back_colour_erase ? bg : 40; }
  Shown& at(int r, int c) { return cells[(r - 1) * kCols + (c - 1)]; }
  void feed(const std::string& b) {
    for (size_t i = 0; i < b.size();) {
      unsigned char c = b[i];
      if (c == '\x1b' && i + 1 < b.size() && b[i + 1] == '[') {
        size_t j = i + 2;
        while (j < b.size() && !(b[j] >= 0x40 && b[j] <= 0x7E)) ++j;
        csi(b.substr(i + 2, j - i - 2), b[j]);
        i = j + 1;
      } else if (c == '\r') { col = 1; ++i; }
      else if (c == '\n') { ++row; ++i; }
      else {
        size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        if (col > kCols) { col = 1; ++row; }  // the wrap waits for the next glyph
        at(row, col) = {b.substr(i, len), fg, bg};
        ++col;
        i += len;
      }
    }
  }
};

void check_every_frame(Renderer r, ModelTerminal& term) {
  constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // PC colour to ANSI colour
  std::srand(7);
  Screen s;
  const std::uint8_t chars[] = {' ', ' ', 0, 'a', 'Z', 0xC9, 0xDB, 0x01};
  std::string glyphs[256];
  for (std::uint8_t ch : chars) append_utf8(glyphs[ch], cp437_to_unicode(ch));
  for (int frame = 0; frame < 300; ++frame) {
    for (int runs = std::rand() % 12; runs > 0; --runs) {
      int row = 1 + std::rand() % kRows, col = 1 + std::rand() % kCols, len = 1 + std::rand() % 60;
      auto attr = static_cast<std::uint8_t>(std::rand() % 128);
      for (int c = col; c < col + len && c <= kCols; ++c)
        s.set(row, c, {chars[std::rand() % std::size(chars)], attr});
    }
    s.show_cursor(std::rand() % 2);
    s.move_cursor(1 + std::rand() % kRows, 1 + std::rand() % kCols);
    term.feed(r.draw(s));
    for (int row = 1; row <= kRows; ++row)
      for (int col = 1; col <= kCols; ++col) {
        Cell cell = s.at(row, col);
        const auto& shown = term.at(row, col);
        const std::string& glyph = glyphs[cell.ch];
        bool blank = cell.ch == ' ' || cell.ch == 0;
        ASSERT_EQ(shown.bg, 40 + kAnsi[(cell.attr >> 4) & 7])
            << "frame " << frame << " at " << row << "," << col;
        ASSERT_EQ(shown.glyph, blank ? " " : glyph) << "frame " << frame << " at " << row << "," << col;
        bool under_cursor = s.cursor_shown() && row == s.cursor_row() && col == s.cursor_col();
        if (!blank || under_cursor) {
          int fg = (cell.attr & 15) >= 8 ? 90 : 30;
          ASSERT_EQ(shown.fg, fg + kAnsi[cell.attr & 7])
              << "frame " << frame << " at " << row << "," << col;
        }
      }
  }
}

}  // namespace

// Random frames, each a mix of the last one and new runs of cells: after
// every draw each cell of the model terminal shows the screen's glyph and
// background, and its foreground too where the cell is not blank or the
// cursor is shown on it. So on a terminal that erases in its default
// colours, for a renderer told so.
TEST(Renderer, TheTerminalShowsEveryCellOfEveryFrame) {
  for (bool back_colour_erase : {true, false}) {
    RenderStyle style;
    style.erase_in_colour = back_colour_erase;
    ModelTerminal term;
    term.back_colour_erase = back_colour_erase;
    check_every_frame(Renderer(style), term);
  }
}
