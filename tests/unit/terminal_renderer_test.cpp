// The renderer: from the frame the terminal shows to the next, only the
// bytes that change what differs.
#include <gtest/gtest.h>

#include <functional>

#include "console/terminal/renderer.h"

using namespace testbank;
using terminal::Renderer;
using terminal::RenderStyle;

namespace {

Screen blank() { return Screen{}; }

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
  std::string row(80, ' ');
  std::string expected = "\x1b[0m\x1b[2J\x1b[H\x1b[0;37;40m" + row;
  for (int r = 2; r <= kRows; ++r) expected += "\r\n" + row;
  expected += "\x1b[?25l";
  Renderer r;
  EXPECT_EQ(r.draw(blank()), expected);

  r.invalidate();  // after a resize or a resume: everything again
  EXPECT_EQ(r.draw(blank()), expected);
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
    Renderer r = showing(blank());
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
  Renderer r = showing(blank());
  Screen s;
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
  Renderer r = showing(blank());
  Screen s;
  s.show_cursor(true);
  s.set_cursor_shape(3, 7);
  EXPECT_EQ(r.draw(s), "\x1b[1 q\x1b[H\x1b[?25h");
  s.set_insert_shape(true);
  EXPECT_EQ(r.draw(s), "\x1b[3 q");
}

TEST(Renderer, LinuxConsoleCursorShapesFollowTheLinesOfTheCell) {
  Renderer r = showing(blank(), RenderStyle{.linux_console = true});
  Screen s;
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
