// Cuts the printed tests' font for the PDF pages, at build time:
//
//   cut_pdf_font FONT.ttf OUT.cpp
//
// HarfBuzz's subsetter cuts FONT down to the glyphs of the 256 code page 437
// characters (and the glyphs those are built from), without hinting, which
// paper and PDF viewers do not use. OUT.cpp defines kCutFont
// (printer/paged/cut_font.h): the cut font's tables, the glyph of each CP437
// byte in it, the font's metrics, each glyph's outline in glyf and the
// glyphs a composite glyph is built from. The PDF writer then only drops the
// outlines a document does not use; it never reads a font file.
#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "base/cp437.h"

namespace {

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "cut_pdf_font: %s\n", why.c_str());
  std::exit(1);
}

// Big-endian numbers of a font table (0 past its end: a short table reads
// as zeros, as HarfBuzz reads it).
unsigned table_uint16(const std::string& table, std::size_t at) {
  if (at + 2 > table.size()) return 0;
  return static_cast<unsigned char>(table[at]) << 8 | static_cast<unsigned char>(table[at + 1]);
}
int table_int16(const std::string& table, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(table_uint16(table, at)));
}
std::uint32_t table_uint32(const std::string& table, std::size_t at) {
  return static_cast<std::uint32_t>(table_uint16(table, at)) << 16 | table_uint16(table, at + 2);
}

std::string table_of(hb_face_t* face, hb_tag_t tag) {
  hb_blob_t* blob = hb_face_reference_table(face, tag);
  unsigned length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  std::string bytes = length ? std::string(data, length) : std::string();
  hb_blob_destroy(blob);
  return bytes;
}

// The character a CP437 byte is drawn as; NUL, blank on paper, as a space.
char32_t drawn_character(int byte) {
  return byte == 0 ? U' ' : testbank::cp437_to_unicode(static_cast<std::uint8_t>(byte));
}

using Glyphs = std::array<hb_codepoint_t, 256>;  // by CP437 byte

Glyphs glyphs_of(hb_font_t* font) {
  Glyphs glyphs{};
  for (int byte = 0; byte < 256; ++byte)
    if (!hb_font_get_nominal_glyph(font, drawn_character(byte), &glyphs[byte])) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(drawn_character(byte)));
      fail(std::string("the font has no glyph for ") + code);
    }
  return glyphs;
}

// The font's metrics, in PDF text units (1/1000 of the em).
struct Metrics {
  std::string name;  // PostScript
  double advance = 0, ascent = 0, descent = 0, cap_height = 0;
  std::array<double, 4> bbox{};
};

Metrics metrics_of(hb_face_t* face, hb_font_t* font, const Glyphs& glyphs) {
  double upem = hb_face_get_upem(face);
  auto in_text_units = [upem](double units) { return units * 1000 / upem; };
  Metrics metrics;
  metrics.advance = in_text_units(hb_font_get_glyph_h_advance(font, glyphs['M']));
  hb_font_extents_t extents{};
  hb_font_get_h_extents(font, &extents);
  metrics.ascent = in_text_units(extents.ascender);
  metrics.descent = in_text_units(extents.descender);
  hb_glyph_extents_t capital{};
  hb_font_get_glyph_extents(font, glyphs['H'], &capital);
  metrics.cap_height = in_text_units(capital.y_bearing);
  std::string head = table_of(face, HB_TAG('h', 'e', 'a', 'd'));
  for (unsigned i = 0; i < 4; ++i) metrics.bbox[i] = in_text_units(table_int16(head, 36 + 2 * i));
  char postscript[128] = "";
  unsigned size = sizeof postscript;
  hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, hb_language_from_string("en", -1), &size,
                      postscript);
  metrics.name = postscript[0] ? postscript : "DejaVuSansMono";
  return metrics;
}

// The font cut to the glyphs given, read back as a font of its own; cut_glyph
// gets each CP437 byte's glyph in it.
hb_face_t* cut(hb_face_t* face, const Glyphs& glyphs, std::array<std::uint16_t, 256>& cut_glyph) {
  hb_subset_input_t* input = hb_subset_input_create_or_fail();
  if (!input) fail("out of memory");
  for (hb_codepoint_t glyph : glyphs) hb_set_add(hb_subset_input_glyph_set(input), glyph);
  hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NO_HINTING);
  hb_subset_plan_t* plan = hb_subset_plan_create_or_fail(face, input);
  hb_subset_input_destroy(input);
  if (!plan) fail("the font cannot be cut");
  const hb_map_t* renumbered = hb_subset_plan_old_to_new_glyph_mapping(plan);
  for (int byte = 0; byte < 256; ++byte)
    cut_glyph[byte] = static_cast<std::uint16_t>(hb_map_get(renumbered, glyphs[byte]));
  hb_face_t* builder = hb_subset_plan_execute_or_fail(plan);
  hb_subset_plan_destroy(plan);
  if (!builder) fail("the font cannot be cut");
  hb_blob_t* program = hb_face_reference_blob(builder);
  hb_face_destroy(builder);
  hb_face_t* result = hb_face_create(program, 0);
  hb_blob_destroy(program);
  return result;
}

struct Table {
  hb_tag_t tag;
  std::string bytes;
};

// The cut font's tables by tag, as a table directory lists them. loca is
// left empty (the PDF writer writes it for its own glyf), and head's
// checksum adjustment is zero, as a table checksum of head takes it.
std::vector<Table> tables_of(hb_face_t* cut) {
  std::vector<hb_tag_t> tags(hb_face_get_table_tags(cut, 0, nullptr, nullptr));
  unsigned count = static_cast<unsigned>(tags.size());
  hb_face_get_table_tags(cut, 0, &count, tags.data());
  std::sort(tags.begin(), tags.end());
  std::vector<Table> tables;
  for (hb_tag_t tag : tags) {
    Table table{tag, tag == HB_TAG('l', 'o', 'c', 'a') ? std::string() : table_of(cut, tag)};
    if (tag == HB_TAG('h', 'e', 'a', 'd')) {
      if (table.bytes.size() < 54) fail("the cut font's head table is short");
      table.bytes.replace(8, 4, 4, '\0');
    }
    tables.push_back(std::move(table));
  }
  return tables;
}

// Where each glyph's outline lies in glyf (glyph g from start[g] to
// start[g + 1]), and what each is built from.
struct Outlines {
  bool long_offsets = false;
  std::vector<std::uint32_t> start;
  std::vector<std::set<std::uint16_t>> parts;  // every glyph it needs, at any depth
};

std::vector<std::uint32_t> glyph_starts(hb_face_t* cut, bool long_offsets) {
  std::string maxp = table_of(cut, HB_TAG('m', 'a', 'x', 'p'));
  std::string loca = table_of(cut, HB_TAG('l', 'o', 'c', 'a'));
  unsigned glyphs = table_uint16(maxp, 4);
  if (loca.size() < (glyphs + 1) * (long_offsets ? 4u : 2u)) fail("the cut font's loca table is short");
  std::vector<std::uint32_t> start;
  for (unsigned g = 0; g <= glyphs; ++g)
    start.push_back(long_offsets ? table_uint32(loca, 4 * g) : 2 * table_uint16(loca, 2 * g));
  return start;
}

// The glyphs a composite glyph's outline names (none for a simple glyph).
std::vector<std::uint16_t> components(const std::string& glyph) {
  constexpr unsigned kWords = 0x1, kScale = 0x8, kMore = 0x20, kXYScale = 0x40, kTwoByTwo = 0x80;
  std::vector<std::uint16_t> named;
  if (glyph.size() < 10 || table_int16(glyph, 0) >= 0) return named;
  unsigned flags = kMore;
  for (std::size_t at = 10; flags & kMore && at + 4 <= glyph.size();) {
    flags = table_uint16(glyph, at);
    named.push_back(static_cast<std::uint16_t>(table_uint16(glyph, at + 2)));
    at += 4 + (flags & kWords ? 4 : 2);
    at += flags & kScale ? 2 : flags & kXYScale ? 4 : flags & kTwoByTwo ? 8 : 0;
  }
  return named;
}

void add_parts(const std::vector<std::vector<std::uint16_t>>& named, std::uint16_t glyph,
               std::set<std::uint16_t>& parts) {
  for (std::uint16_t part : named[glyph])
    if (part < named.size() && parts.insert(part).second) add_parts(named, part, parts);
}

Outlines outlines_of(hb_face_t* cut) {
  Outlines outlines;
  std::string head = table_of(cut, HB_TAG('h', 'e', 'a', 'd'));
  std::string glyf = table_of(cut, HB_TAG('g', 'l', 'y', 'f'));
  outlines.long_offsets = table_int16(head, 50) == 1;
  outlines.start = glyph_starts(cut, outlines.long_offsets);
  std::vector<std::vector<std::uint16_t>> named;
  for (std::size_t g = 0; g + 1 < outlines.start.size(); ++g) {
    if (outlines.start[g] > outlines.start[g + 1] || outlines.start[g + 1] > glyf.size())
      fail("the cut font's loca table points outside glyf");
    named.push_back(components(glyf.substr(outlines.start[g], outlines.start[g + 1] - outlines.start[g])));
  }
  outlines.parts.resize(named.size());
  for (std::size_t g = 0; g < named.size(); ++g) add_parts(named, static_cast<std::uint16_t>(g), outlines.parts[g]);
  return outlines;
}

// The generated source.

template <typename Numbers>
void write_numbers(std::FILE* out, const char* type, const char* name, const Numbers& numbers) {
  std::fprintf(out, "constexpr %s %s[] = {", type, name);
  std::size_t column = 0;
  for (auto number : numbers) std::fprintf(out, "%s%u,", column++ % 16 ? "" : "\n", static_cast<unsigned>(number));
  std::fprintf(out, "\n};\n");
}

// Every table's bytes, each table from a 4-byte boundary.
void write_tables(std::FILE* out, const std::vector<Table>& tables) {
  std::string bytes;
  std::fprintf(out, "constexpr CutFont::Table kTables[] = {\n");
  for (const Table& table : tables) {
    std::fprintf(out, "  {0x%08X, %zu, %zu},\n", table.tag, bytes.size(), table.bytes.size());
    bytes += table.bytes;
    bytes.resize((bytes.size() + 3) / 4 * 4, '\0');
  }
  std::fprintf(out, "};\n");
  std::vector<unsigned char> unsigned_bytes(bytes.begin(), bytes.end());
  write_numbers(out, "unsigned char", "kBytes", unsigned_bytes);
}

// The glyphs' outlines, and their parts; returns the count of parts.
std::size_t write_outlines(std::FILE* out, const Outlines& outlines) {
  write_numbers(out, "std::uint32_t", "kGlyphStart", outlines.start);
  std::vector<std::uint16_t> part_start{0}, parts;
  for (const auto& needed : outlines.parts) {
    parts.insert(parts.end(), needed.begin(), needed.end());
    part_start.push_back(static_cast<std::uint16_t>(parts.size()));
  }
  write_numbers(out, "std::uint16_t", "kPartStart", part_start);
  std::size_t count = parts.size();
  if (parts.empty()) parts.push_back(0);  // (an array has an element)
  write_numbers(out, "std::uint16_t", "kParts", parts);
  return count;
}

void write_source(std::FILE* out, const Metrics& metrics, const std::array<std::uint16_t, 256>& cut_glyph,
                  const std::vector<Table>& tables, const Outlines& outlines) {
  std::fprintf(out, "// Generated by cut_pdf_font at build time; not to be edited.\n"
                    "#include \"printer/paged/cut_font.h\"\n\nnamespace testbank {\nnamespace {\n\n");
  write_tables(out, tables);
  std::size_t parts = write_outlines(out, outlines);
  std::fprintf(out, "\n}  // namespace\n\nconstinit const CutFont kCutFont{\n  \"%s\", %.17g, %.17g, %.17g, %.17g,\n"
               "  {%.17g, %.17g, %.17g, %.17g},\n  {",
               metrics.name.c_str(), metrics.advance, metrics.ascent, metrics.descent, metrics.cap_height,
               metrics.bbox[0], metrics.bbox[1], metrics.bbox[2], metrics.bbox[3]);
  for (std::uint16_t glyph : cut_glyph) std::fprintf(out, "%u,", glyph);
  std::fprintf(out, "},\n  kBytes, kTables, %s, kGlyphStart, kPartStart, std::span(kParts, %zu),\n};\n\n"
               "}  // namespace testbank\n",
               outlines.long_offsets ? "true" : "false", parts);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) fail("usage: cut_pdf_font FONT.ttf OUT.cpp");
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(argv[1]);
  if (!blob) fail(std::string("cannot read the font ") + argv[1]);
  hb_face_t* face = hb_face_create(blob, 0);
  hb_blob_destroy(blob);
  if (hb_face_get_glyph_count(face) == 0 || hb_face_get_upem(face) == 0)
    fail(std::string(argv[1]) + " is not a TrueType font");
  hb_font_t* font = hb_font_create(face);
  Glyphs glyphs = glyphs_of(font);
  Metrics metrics = metrics_of(face, font, glyphs);
  hb_font_destroy(font);
  std::array<std::uint16_t, 256> cut_glyph{};
  hb_face_t* cut_face = cut(face, glyphs, cut_glyph);
  hb_face_destroy(face);
  std::vector<Table> tables = tables_of(cut_face);
  Outlines outlines = outlines_of(cut_face);
  hb_face_destroy(cut_face);

  std::string written = std::string(argv[2]) + ".new";
  std::FILE* out = std::fopen(written.c_str(), "w");
  if (!out) fail("cannot write " + written);
  write_source(out, metrics, cut_glyph, tables, outlines);
  if (std::fclose(out) != 0 || std::rename(written.c_str(), argv[2]) != 0) fail("cannot write " + std::string(argv[2]));
  return 0;
}
