// The CP437 table and the text form of screen images (what imagec compiles
// and renders).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/cp437.h"
#include "image_source.h"

using namespace testbank;

namespace {

// Opened as binary so that line ends come through unchanged; the result is compared byte for byte
// with rendered text.
std::string read_text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A screen holding every character byte and every attribute byte.
Screen every_byte_screen() {
  // A cell takes two page bytes, the character at the even offset and the attribute after it.
  Screen s;
  for (int i = 0; i < kRows * kCols; ++i) {
    s.put_page_byte(2 * i, static_cast<std::uint8_t>(i % 256));
    // 7 is odd, so each run of 256 cells goes through all 256 attributes. Adding i / 256 shifts
    // the pairing from run to run: character 0 has attribute 0 in cell 0 and attribute 1 in cell
    // 256.
    s.put_page_byte(2 * i + 1, static_cast<std::uint8_t>((i * 7 + i / 256) % 256));
  }
  return s;
}

// A well-formed source: all spaces, one colour, then `edit` applied to it.
std::string small_source() {
  // The line numbers in the tests below rest on this layout: image 1, legend 2, characters heading
  // 3, character rows 4 to 28, colours heading 29, colour rows 30 to 54.
  std::string row = "|" + std::string(kCols, ' ') + "|\n";
  std::string colours = "|" + std::string(kCols, 'W') + "|\n";
  std::string text = "image: TEST.000\nlegend: W=15/1\ncharacters:\n";
  for (int r = 0; r < kRows; ++r) text += row;
  text += "colours:\n";
  for (int r = 0; r < kRows; ++r) text += colours;
  return text;
}

// Replaces the first occurrence of `from` at or after line `line` (1-based).
std::string edit(std::string text, int line, const std::string& from, const std::string& to) {
  // The text sought must be there, or replace throws out_of_range. The search does not stop at the
  // end of the line, so a pattern beginning with a line break changes the start of the next line.
  size_t pos = 0;
  for (int l = 1; l < line; ++l) pos = text.find('\n', pos) + 1;
  pos = text.find(from, pos);
  return text.replace(pos, from.size(), to);
}

}  // namespace

TEST(Cp437, EveryByteRoundTripsThroughItsGlyph) {
  // This also proves that no two bytes share a glyph, as one of them would then come back as the
  // other.
  for (int b = 0; b < 256; ++b) {
    char32_t glyph = cp437_to_unicode(static_cast<std::uint8_t>(b));
    EXPECT_EQ(unicode_to_cp437(glyph), b) << b;
    std::string utf8;
    append_utf8(utf8, glyph);
    size_t pos = 0;
    EXPECT_EQ(next_utf8(utf8, pos), static_cast<long>(glyph)) << b;
    // Decoding must move the position just past the sequence, which here is the whole string.
    EXPECT_EQ(pos, utf8.size()) << b;
  }
}

TEST(Cp437, ControlCodesAndGraphicsHaveTheirPcGlyphs) {
  struct Case { int byte; char32_t glyph; };
  // Codes below 0x20 are drawn as glyphs, not treated as controls. 0xFF is a no-break space,
  // distinct from the plain space at 0x20, or the way back would be ambiguous.
  for (auto c : {Case{0x01, U'☺'}, Case{0x03, U'♥'}, Case{0x0F, U'☼'}, Case{0x10, U'►'},
                 Case{0x1A, U'→'}, Case{0x1B, U'←'}, Case{0x1F, U'▼'}, Case{0x20, U' '},
                 Case{0x41, U'A'}, Case{0x7F, U'⌂'}, Case{0x81, U'ü'}, Case{0xB3, U'│'},
                 Case{0xC9, U'╔'}, Case{0xDB, U'█'}, Case{0xE1, U'ß'}, Case{0xFF, U'\u00A0'}})
    EXPECT_EQ(cp437_to_unicode(static_cast<std::uint8_t>(c.byte)), c.glyph) << c.byte;
  EXPECT_EQ(unicode_to_cp437(U'À'), -1);
  EXPECT_EQ(unicode_to_cp437(U'€'), -1);
  // Byte 9 has a glyph of its own, so the tab character has no place in the table.
  EXPECT_EQ(unicode_to_cp437(U'\t'), -1);
}

TEST(Utf8, BadSequencesAreRefused) {
  // In order: a continuation byte with no lead, a lead with nothing after it, an overlong slash, a
  // cut three-byte sequence, a surrogate, and a byte UTF-8 never uses.
  for (std::string bad : {"\x80", "\xC3", "\xC0\xAF", "\xE2\x94", "\xED\xA0\x80", "\xFF"}) {
    size_t pos = 0;
    EXPECT_EQ(next_utf8(bad, pos), -1) << bad;
  }
}

TEST(ImageSource, RenderThenParseGivesBackEveryCellAndTheSameText) {
  Screen screen = every_byte_screen();
  std::string text = render_image_source(screen, "ALL.BYT");
  ImageSource back = parse_image_source(text);
  EXPECT_EQ(back.name, "ALL.BYT");
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) ASSERT_EQ(back.screen.at(r, c), screen.at(r, c)) << r << "," << c;
  // The same cells must give the same text, so the legend depends on the screen alone and not on
  // the source it was read from.
  EXPECT_EQ(render_image_source(back.screen, back.name), text);
}

// A colour takes the letter of its foreground if that is free. 14/0 comes first and gets Y, so
// 14/1 falls back to the digit 1 and 31/4 to 2. The cells never set read as 7/0 and come last.
TEST(ImageSource, CanonicalLegendNamesColoursByForegroundInOrderOfUse) {
  Screen s;
  for (int c = 1; c <= kCols; ++c) s.set(1, c, Cell{' ', attribute_of(15, 1)});
  s.set(2, 1, Cell{'x', attribute_of(11, 1)});
  s.set(2, 2, Cell{'x', attribute_of(14, 0)});
  s.set(2, 3, Cell{'x', attribute_of(14, 1)});
  s.set(2, 4, Cell{'x', attribute_of(31, 4)});
  std::string text = render_image_source(s, "X");
  EXPECT_NE(text.find("legend: W=15/1 C=11/1 Y=14/0 1=14/1 2=31/4 w=7/0\n"), std::string::npos)
      << text;
}

TEST(ImageSource, OurSourcesAreInTheFormRenderWrites) {
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TESTBANK_SCREEN_SOURCES)) {
    if (entry.path().extension() != ".txt") continue;
    ++seen;
    std::string text = read_text(entry.path());
    ImageSource image = parse_image_source(text);
    // A source is named after its image with .txt added, so TEST.000 would be in TEST.000.txt.
    EXPECT_EQ(image.name + ".txt", entry.path().filename().string());
    EXPECT_EQ(render_image_source(image.screen, image.name), text) << entry.path();
  }
  // The count keeps the loop from passing on an empty directory; it must be changed whenever a
  // source is added or removed.
  EXPECT_EQ(seen, 14);
}

TEST(ImageSource, ReadsGlyphsAndLegendColours) {
  // The edits keep each row at 80 characters; the new glyphs take more bytes, but width is counted
  // in glyphs.
  std::string text = edit(small_source(), 1, "legend: W=15/1", "legend: W=15/1 ▒=30/6");
  text = edit(text, 4, "|  ", "|╔☺");  // character row 1, columns 1-2
  text = edit(text, 30, "|WW", "|W▒");  // colour row 1, column 2
  ImageSource image = parse_image_source(text);
  EXPECT_EQ(image.name, "TEST.000");
  // Attribute 15/1 is 1 * 16 + 15 = 0x1F.
  EXPECT_EQ(image.screen.at(1, 1), (Cell{0xC9, 0x1F}));
  EXPECT_EQ(image.screen.at(1, 2), (Cell{0x01, attribute_of(30, 6)}));
  // The last cell is untouched, which shows that the edits shifted nothing.
  EXPECT_EQ(image.screen.at(25, 80), (Cell{' ', 0x1F}));
}

TEST(ImageSource, FaultsNameTheirLineAndColumn) {
  struct Case {
    const char* what;
    std::string text;
    int line, column;
    const char* message;
  };
  std::string good = small_source();
  std::string row = "|" + std::string(kCols, ' ') + "|";
  const Case cases[] = {
      {"no image line", edit(good, 1, "image:", "name:"), 1, 1, "expected \"image: FILE NAME\""},
      {"empty name", edit(good, 1, "image: TEST.000", "image:  "), 1, 7, "needs a file name"},
      {"foreground too big", edit(good, 2, "W=15/1", "W=32/1"), 2, 11, "foreground 0-31"},
      {"background too big", edit(good, 2, "W=15/1", "W=15/8"), 2, 14, "background 0-7"},
      {"no '=' in legend", edit(good, 2, "W=15/1", "W15/1"), 2, 10, "expected '='"},
      {"key declared twice", edit(good, 2, "W=15/1", "W=15/1 W=14/0"), 2, 16, "declared twice"},
      {"no characters heading", edit(good, 3, "characters:", "chars:"), 3, 1,
       "expected \"characters:\""},
      {"short row", edit(good, 10, row, row.substr(0, 40) + "|"), 10, 41, "80 cells between"},
      {"long row", edit(good, 10, row, row + " "), 10, 82, "(81 found)"},
      {"row without bar", edit(good, 9, "\n|", "\n "), 10, 1, "starts with '|'"},
      {"glyph outside CP437", edit(good, 12, "|   ", "|  €"), 12, 4, "not in the PC character set"},
      {"bad UTF-8", edit(good, 12, "|   ", "|  \xC3"), 12, 4, "bad UTF-8"},
      {"undeclared colour key", edit(good, 40, "|WWWWW", "|WWWWx"), 40, 6, "'x' is not in the legend"},
      {"missing colour rows", good.substr(0, good.rfind("|\n|") + 2), 54, 1, "colour row 25"},
      {"text after the rows", good + "more\n", 55, 1, "text after the 25 colour rows"},
  };
  for (const auto& c : cases) {
    try {
      parse_image_source(c.text);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const ImageSourceError& e) {
      EXPECT_EQ(e.line, c.line) << c.what << ": " << e.what();
      EXPECT_EQ(e.column, c.column) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
      // rfind from position 0 tests for a prefix: the message itself must open with the place.
      EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(c.line) + ", column ", 0), 0u);
    }
  }
}
