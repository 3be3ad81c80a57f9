#pragma once
// The printed tests' font (DejaVu Sans Mono) as a PDF needs it: the glyph of
// each code page 437 character, the font's metrics in PDF text units (1/1000
// of the em), and the font program with the outlines of just the glyphs a
// document uses. The build cut the font from its file (cut_font.h).
#include <array>
#include <cstdint>
#include <string>

namespace testbank {

// The font's file, which the grade report reads when it draws.
const char* pdf_font_file();

class PdfFont {
 public:
  // The font as the build cut it, kept for the life of the program.
  static const PdfFont& get();

  std::string name;              // its PostScript name
  double advance = 600;          // of every glyph, in 1/1000 em
  double ascent = 0, descent = 0, cap_height = 0;
  std::array<double, 4> bbox{};  // the font's box, in 1/1000 em

  // The font program holding just the outlines of the characters used (and
  // of what they are built from), with each character's glyph in it.
  struct Subset {
    std::string program;                  // a TrueType font
    std::array<std::uint16_t, 256> glyph{};  // by CP437 byte; 0 where unused
  };
  Subset subset(const std::array<bool, 256>& used) const;

  PdfFont(const PdfFont&) = delete;
  PdfFont& operator=(const PdfFont&) = delete;

 private:
  PdfFont();
};

}  // namespace testbank
