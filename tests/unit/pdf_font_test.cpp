// The font a PDF carries holds the outlines of the characters it prints,
// a composite glyph (an accented letter, a fraction) with the glyphs it is
// built from, in a TrueType font that a strict reader takes whole. Checked
// with poppler (pdftoppm, pdffonts, pdftotext) and fontTools.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "printer/paged/pdf_font.h"
#include "printer/printer_channel.h"
#include "support/files.h"
#include "support/pdf_text.h"

using namespace testbank;
using namespace testbank::test;

namespace {

class PdfFontCut : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // A one-page PDF of the lines, from the top of the page.
  std::string print(const std::string& name, const std::vector<std::string>& lines) {
    std::string pdf = path(name);
    PrinterChannel printer(make_printer_port(pdf, dir_.string(), "a4"));
    for (const std::string& line : lines) printer.printer_line({line});
    printer.close();
    return pdf;
  }

  std::filesystem::path dir_ = make_temp_dir("testbank-pdf-font");
};

// What a command writes to its standard error ("" when it has no complaint).
std::string complaints(const std::string& command) { return run(command + " 2>&1 >/dev/null"); }

// The page's top inch as pdftoppm draws it, a grey map.
std::string top_drawn(const std::string& pdf) {
  return run("pdftoppm -r 100 -gray -singlefile -x 0 -y 0 -W 827 -H 100 '" + pdf + "' 2>/dev/null");
}

// Pixels of a grey map darker than mid-grey (its header, whose last byte
// is the white value 255, not counted).
long ink(const std::string& grey_map) {
  std::size_t pixels = grey_map.find("\n255\n");
  if (pixels == std::string::npos) return -1;
  return std::count_if(grey_map.begin() + static_cast<long>(pixels + 5), grey_map.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 128; });
}

// Every character but NUL and the no-break space, 64 to a line.
std::vector<std::string> every_character() {
  std::vector<std::string> lines(4);
  for (int byte = 1; byte < 255; ++byte) lines[byte / 64] += static_cast<char>(byte);
  return lines;
}

// A character alone in a document draws as it does in a document of every
// character (whose font keeps every outline): its glyph is there with
// every glyph it is built from, at any depth. poppler reads the font
// without a complaint, and the text gives the character back.
TEST_F(PdfFontCut, ACharacterAloneDrawsAsInADocumentOfEveryCharacter) {
  struct Case {
    const char* what;
    char byte;
  };
  for (const Case& c : {Case{"a letter", 'A'}, Case{"a box-drawing character", '\xCE'},
                        Case{"a shade", '\xB2'}, Case{"an accented letter", '\x82'},
                        Case{"a capital whose mark is a glyph of no character", '\x8E'},
                        Case{"a fraction, of glyphs made of glyphs", '\xAB'}}) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> alone = {std::string("   ") + c.byte};
    std::vector<std::string> with_every = alone;
    with_every.resize(40);
    for (const std::string& line : every_character()) with_every.push_back(line);
    std::string pdf = print("alone.pdf", alone), reference = print("every.pdf", with_every);

    std::string drawn = top_drawn(pdf);
    EXPECT_GT(ink(drawn), 10);
    EXPECT_TRUE(drawn == top_drawn(reference)) << "the character draws otherwise";
    std::string text = run("pdftotext '" + pdf + "' -");
    std::string character;
    append_utf8(character, cp437_to_unicode(static_cast<std::uint8_t>(c.byte)));
    EXPECT_NE(text.find(character), std::string::npos) << text;
    for (const std::string& reading : {"pdftoppm -r 100 -gray '" + pdf + "'", "pdffonts '" + pdf + "'",
                                       "pdftotext '" + pdf + "' -"})
      EXPECT_EQ(complaints(reading), "") << reading;
  }
}

// fontTools (Debian's Python has it) reads the font program: the table
// directory, every table's checksum and the whole font's, as head adjusts
// it; every glyph's outline kept where a character used needs it, with its
// own glyph number, the others empty.
constexpr const char* kFontCheck = R"PY(
import sys
from fontTools.ttLib import TTFont, getSearchRange
whole_path, cut_path, used = sys.argv[1], sys.argv[2], [int(g) for g in sys.argv[3:]]
data = open(cut_path, 'rb').read()
data += bytes(-len(data) % 4)
total = sum(int.from_bytes(data[i:i + 4], 'big') for i in range(0, len(data), 4)) % 2**32
assert total == 0xB1B0AFBA, 'the whole font sums to %08X' % total
cut = TTFont(cut_path, checkChecksums=2)
hints = (cut.reader.searchRange, cut.reader.entrySelector, cut.reader.rangeShift)
assert hints == getSearchRange(cut.reader.numTables, 16), 'the table directory hints %s' % (hints,)
whole = TTFont(whole_path)
order = whole.getGlyphOrder()
assert cut.getGlyphOrder() == order and cut['maxp'].numGlyphs == len(order)
def needs(name):
    glyph = whole['glyf'][name]
    yield name
    for part in (glyph.components if glyph.isComposite() else []):
        yield from needs(part.glyphName)
kept = {order[0]} | {name for g in used for name in needs(order[g])}
for name in order:
    drawn = cut['glyf'][name]
    if name in kept:
        assert drawn.getCoordinates(cut['glyf']) == whole['glyf'][name].getCoordinates(whole['glyf']), name
    else:
        assert drawn.numberOfContours == 0, name + ' kept'
for tag in cut.keys():
    cut[tag]
print('ok')
)PY";

TEST_F(PdfFontCut, TheFontProgramIsAWholeTrueTypeFontOfTheOutlinesUsed) {
  auto used_of = [](const std::string& bytes) {
    std::array<bool, 256> used{};
    for (char c : bytes) used[static_cast<std::uint8_t>(c)] = true;
    return used;
  };
  auto write = [this](const std::string& name, const std::string& bytes) {
    std::ofstream(path(name), std::ios::binary) << bytes;
    return path(name);
  };
  std::array<bool, 256> all{};
  all.fill(true);
  std::string whole = write("whole.ttf", PdfFont::get().subset(all).program);
  std::string script = write("check.py", kFontCheck);
  for (const std::string& chars : {std::string(), std::string("Plain text, 1 to 9."),
                                   std::string("\x8E\x90\xAB\xAC caf\x82 \xC9\xCD\xBB")}) {
    SCOPED_TRACE(chars);
    PdfFont::Subset subset = PdfFont::get().subset(used_of(chars));
    std::string glyphs;
    for (int byte = 0; byte < 256; ++byte)
      if (used_of(chars)[byte]) glyphs += " " + std::to_string(subset.glyph[byte]);
    std::string cut = write("cut.ttf", subset.program);
    EXPECT_EQ(run("/usr/bin/python3 '" + script + "' '" + whole + "' '" + cut + "'" + glyphs + " 2>&1"), "ok\n");
  }
}

}  // namespace
