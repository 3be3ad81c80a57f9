#pragma once
// The printed tests' font as the build cut it (tools/cut_pdf_font, with
// HarfBuzz's subsetter): the glyphs of the 256 code page 437 characters and
// the glyphs they are built from, unhinted, as the tables of a TrueType
// font, with what the PDF writer needs to drop the outlines a document does
// not use without reading the outlines themselves.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace testbank {

struct CutFont {
  struct Table {
    std::uint32_t tag;  // four letters, big-endian
    std::uint32_t offset, length;  // in bytes
  };
  std::string_view name;  // PostScript
  double advance, ascent, descent, cap_height;  // in 1/1000 em
  std::array<double, 4> bbox;
  std::array<std::uint16_t, 256> glyph;  // by CP437 byte

  // The tables by tag; loca is empty, the writer makes it for its glyf;
  // head's checksum adjustment is zero.
  std::span<const unsigned char> bytes;
  std::span<const Table> tables;
  bool long_offsets;  // head's indexToLocFormat: loca in 32-bit offsets

  // Glyph g's outline is glyf's bytes glyph_start[g] to glyph_start[g + 1];
  // a composite glyph needs the glyphs parts[part_start[g]] to
  // parts[part_start[g + 1]] (at any depth) too.
  std::span<const std::uint32_t> glyph_start;
  std::span<const std::uint16_t> part_start;
  std::span<const std::uint16_t> parts;

  std::size_t glyph_count() const { return glyph_start.size() - 1; }
};

// Defined by the source the build generates.
extern const CutFont kCutFont;

}  // namespace testbank
