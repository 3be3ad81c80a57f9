#include "printer/paged/font_program.h"

#include <cstdint>
#include <string_view>

namespace testbank {

namespace {

constexpr std::uint32_t kGlyf = 0x676C7966, kLoca = 0x6C6F6361, kHead = 0x68656164;

void append_uint16(std::string& out, std::size_t value) {
  out += static_cast<char>(value >> 8 & 255);
  out += static_cast<char>(value & 255);
}

void append_uint32(std::string& out, std::size_t value) {
  append_uint16(out, value >> 16 & 0xFFFF);
  append_uint16(out, value & 0xFFFF);
}

// The sum of the data's big-endian 32-bit words, the last one padded with
// zeros: a table's checksum, and the whole font's.
std::uint32_t checksum(std::string_view data) {
  std::uint32_t sum = 0;
  for (std::size_t at = 0; at < data.size(); at += 4) {
    std::uint32_t word = 0;
    for (std::size_t i = at; i < at + 4; ++i)
      word = word << 8 | (i < data.size() ? static_cast<unsigned char>(data[i]) : 0u);
    sum += word;
  }
  return sum;
}

std::string_view bytes_of(const CutFont& font, const CutFont::Table& table) {
  return {reinterpret_cast<const char*>(font.bytes.data()) + table.offset, table.length};
}

std::string_view cut_glyf(const CutFont& font) {
  for (const CutFont::Table& table : font.tables)
    if (table.tag == kGlyf) return bytes_of(font, table);
  return {};
}

// glyf with the kept glyphs' outlines, and loca, where each glyph starts in it.
struct Outlines {
  std::string glyf, loca;
};

Outlines kept_outlines(const CutFont& font, const std::vector<bool>& kept) {
  std::string_view glyf = cut_glyf(font);
  Outlines outlines;
  auto start_glyph = [&] {
    if (font.long_offsets)
      append_uint32(outlines.loca, outlines.glyf.size());
    else
      append_uint16(outlines.loca, outlines.glyf.size() / 2);  // (each outline's length is even)
  };
  for (std::size_t g = 0; g < font.glyph_count(); ++g) {
    start_glyph();
    if (kept[g]) outlines.glyf += glyf.substr(font.glyph_start[g], font.glyph_start[g + 1] - font.glyph_start[g]);
  }
  start_glyph();
  return outlines;
}

// The font file's header: its version and the table directory's search hints.
std::string directory_header(std::size_t tables) {
  std::size_t power = 1, log2 = 0;
  while (power * 2 <= tables) power *= 2, ++log2;
  std::string header;
  append_uint32(header, 0x00010000);
  append_uint16(header, tables);
  append_uint16(header, power * 16);
  append_uint16(header, log2);
  append_uint16(header, (tables - power) * 16);
  return header;
}

}  // namespace

std::string font_program(const CutFont& font, const std::vector<bool>& kept) {
  Outlines outlines = kept_outlines(font, kept);
  std::string program = directory_header(font.tables.size());
  const std::size_t data_start = program.size() + 16 * font.tables.size();
  std::string data;
  std::size_t head = 0;
  for (const CutFont::Table& table : font.tables) {
    std::string_view bytes = table.tag == kGlyf   ? outlines.glyf
                             : table.tag == kLoca ? outlines.loca
                                                  : bytes_of(font, table);
    if (table.tag == kHead) head = data_start + data.size();
    append_uint32(program, table.tag);
    append_uint32(program, checksum(bytes));
    append_uint32(program, data_start + data.size());
    append_uint32(program, bytes.size());
    data += bytes;
    data.resize((data.size() + 3) / 4 * 4, '\0');
  }
  program += data;
  // head's checksum adjustment brings the whole font's checksum to 0xB1B0AFBA.
  std::string adjustment;
  append_uint32(adjustment, 0xB1B0AFBAu - checksum(program));
  program.replace(head + 8, 4, adjustment);
  return program;
}

}  // namespace testbank
