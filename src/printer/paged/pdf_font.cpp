/*
 * Serves the font cut into the program at build time: one shared object copies its metrics once,
 * and each subset call marks the glyphs a document needs before building a font program from them.
 */
#include "printer/paged/pdf_font.h"

#include <vector>

#include "printer/paged/cut_font.h"
#include "printer/paged/font_program.h"

namespace testbank {

const char* pdf_font_file() { return TESTBANK_PDF_FONT; }

const PdfFont& PdfFont::get() {
  static const PdfFont font;
  return font;
}

PdfFont::PdfFont()
    : name(kCutFont.name),
      advance(kCutFont.advance),
      ascent(kCutFont.ascent),
      descent(kCutFont.descent),
      cap_height(kCutFont.cap_height),
      bbox(kCutFont.bbox) {}

PdfFont::Subset PdfFont::subset(const std::array<bool, 256>& used) const {
  // .notdef, glyph 0, keeps its outline, as a font's first glyph should.
  std::vector<bool> kept(kCutFont.glyph_count());
  kept[0] = true;
  Subset subset;
  for (int byte = 0; byte < 256; ++byte) {
    if (!used[byte]) continue;
    std::uint16_t glyph = kCutFont.glyph[byte];
    subset.glyph[byte] = glyph;
    kept[glyph] = true;
    // Parts of a part are not followed here, so the table must list them all; part_start needs one
    // entry beyond the last glyph.
    for (std::size_t i = kCutFont.part_start[glyph]; i < kCutFont.part_start[glyph + 1u]; ++i)
      kept[kCutFont.parts[i]] = true;
  }
  subset.program = font_program(kCutFont, kept);
  return subset;
}

}  // namespace testbank
