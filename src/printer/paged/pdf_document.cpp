#include "printer/paged/pdf_document.h"

#define ZLIB_CONST  // next_in points to const bytes
#include <zlib.h>

#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/runtime_failure.h"
#include "base/cp437.h"
#include "printer/paged/pdf_font.h"

namespace testbank {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void append_number(std::string& out, double value) {
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3).ptr;
  while (end[-1] == '0') --end;  // 12.500 as 12.5, 3.000 as 3
  if (end[-1] == '.') --end;
  out.append(text, end);
}

void append_hex4(std::string& out, unsigned value) {
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 15];
}

// A text as a PDF text string: UTF-16 with its byte-order mark, in hex.
std::string text_string(std::string_view cp437) {
  std::string out = "<FEFF";
  for (char ch : cp437) append_hex4(out, cp437_to_unicode(static_cast<std::uint8_t>(ch)));
  return out + ">";
}

// A page's stream is a few kB: a hash table of 4,096 entries (memory level
// 5) packs it as well as the default 32,768, whose clearing for each
// stream cost more than the packing. The font program, once a document,
// is tables of binary numbers, many alike, which crowd a small table: the
// default packs it in a third to two thirds of the time, and smaller.
constexpr int kPageMemory = 5, kFontMemory = 8;

std::string deflate(std::string_view data, int memory_level) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, memory_level, Z_DEFAULT_STRATEGY) != Z_OK)
    throw RuntimeFailure("Device fault", "render_pdf");
  std::string packed(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
  stream.next_in = reinterpret_cast<const Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = static_cast<uInt>(packed.size());
  const int done = ::deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  if (done != Z_STREAM_END) throw RuntimeFailure("Device fault", "render_pdf");
  return packed;
}

// Six capital letters naming this cut of the font, from the characters in it.
std::string subset_tag(const std::array<bool, 256>& used) {
  std::uint32_t hash = 2166136261u;
  for (int byte = 0; byte < 256; ++byte) hash = (hash ^ (used[byte] ? byte + 1 : 0)) * 16777619u;
  std::string tag;
  for (int i = 0; i < 6; ++i, hash /= 26) tag += static_cast<char>('A' + hash % 26);
  return tag;
}

// Each code (the CP437 byte) to its character, for text extraction.
std::string unicode_map(const std::array<bool, 256>& used) {
  std::string map =
      "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def /CMapType 2 def\n"
      "1 begincodespacerange <00> <FF> endcodespacerange\n";
  std::vector<int> codes;
  for (int byte = 0; byte < 256; ++byte)
    if (used[byte]) codes.push_back(byte);
  for (std::size_t from = 0; from < codes.size(); from += 100) {
    std::size_t to = std::min(codes.size(), from + 100);
    map += std::to_string(to - from) + " beginbfchar\n";
    for (std::size_t i = from; i < to; ++i) {
      map += '<';
      map += kHex[codes[i] >> 4];
      map += kHex[codes[i] & 15];
      map += "> <";
      append_hex4(map, cp437_to_unicode(static_cast<std::uint8_t>(codes[i])));
      map += ">\n";
    }
    map += "endbfchar\n";
  }
  return map + "endcmap CMapName currentdict /CMap defineresource pop end end\n";
}

}  // namespace

PdfDocument::PdfDocument(double width, double height) : width_(width), height_(height) {
  out_ = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
  catalog_ = new_object();
  page_tree_ = new_object();
  font_ = new_object();
}

int PdfDocument::new_object() {
  offsets_.push_back(0);
  return static_cast<int>(offsets_.size());
}

void PdfDocument::begin_object(int number) {
  offsets_[number - 1] = taken_ + out_.size();
  out_ += std::to_string(number) + " 0 obj\n";
}

void PdfDocument::write_stream(int number, std::string_view data, std::string_view dictionary,
                               bool font_program) {
  std::string packed = deflate(data, font_program ? kFontMemory : kPageMemory);
  begin_object(number);
  out_ += "<< /Length " + std::to_string(packed.size()) + " /Filter /FlateDecode ";
  out_ += dictionary;
  out_ += ">>\nstream\n";
  out_ += packed;
  out_ += "\nendstream\nendobj\n";
}

// What a byte of a line is written as in a PDF string: the bytes that
// would end the string or the line escaped, NUL (blank on paper) as a
// space; "" for a byte written as it is.
std::string_view written_as(std::uint8_t code) {
  switch (code) {
    case '(': return "\\(";
    case ')': return "\\)";
    case '\\': return "\\\\";
    case '\r': return "\\r";
    case '\n': return "\\n";
    case '\0': return " ";
    default: return "";
  }
}

// A line as a PDF string of one-byte codes (the CP437 bytes).
void append_text(std::string& out, std::string_view line, std::array<bool, 256>& used) {
  out += '(';
  std::size_t plain = 0;  // the first byte not yet written
  for (std::size_t at = 0; at < line.size(); ++at) {
    const auto code = static_cast<std::uint8_t>(line[at]);
    used[code == 0 ? ' ' : code] = true;
    const std::string_view escaped = written_as(code);
    if (escaped.empty()) continue;
    out.append(line.substr(plain, at - plain));
    out.append(escaped);
    plain = at + 1;
  }
  out.append(line.substr(plain));
  out += ')';
}

// The line without its trailing spaces and NULs, which draw nothing.
std::string_view drawn_part(std::string_view line) {
  std::size_t end = line.size();
  while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\0')) --end;
  return line.substr(0, end);
}

void PdfDocument::add_page(const PdfPageText& page) {
  // One text object: the first line placed, each later one a line (or a
  // few) down from the one before; trailing spaces draw nothing.
  std::string content = "BT\n/F1 ";
  append_number(content, page.font_size);
  content += " Tf ";
  append_number(content, page.pitch);
  content += " TL ";
  append_number(content, page.left);
  content += ' ';
  append_number(content, page.first_baseline + page.pitch);
  content += " Td\n";
  std::vector<std::string> moves;  // by lines down - 1: "0 -DY Td ", made once a page
  std::size_t down = 0;
  for (std::string_view line : page.lines) {
    ++down;
    line = drawn_part(line);
    if (line.empty()) continue;
    if (down > 1) {
      if (moves.size() < down) moves.resize(down);
      std::string& move = moves[down - 1];
      if (move.empty()) {
        move = "0 ";
        append_number(move, -page.pitch * static_cast<double>(down - 1));
        move += " Td ";
      }
      content += move;
    }
    append_text(content, line, used_);
    content += "'\n";
    down = 0;
  }
  content += "ET\n";
  int object = new_object(), contents = new_object();
  write_stream(contents, content);
  begin_object(object);
  // The paper and the font are the page tree's, which every page inherits.
  out_ += "<< /Type /Page /Parent " + std::to_string(page_tree_) + " 0 R /Contents " + std::to_string(contents) +
          " 0 R >>\nendobj\n";
  pages_.push_back(object);
}

void PdfDocument::write_font() {
  const PdfFont& font = PdfFont::get();
  PdfFont::Subset subset = font.subset(used_);
  std::string name = subset_tag(used_) + "+" + font.name;
  int cid_font = new_object(), descriptor = new_object(), program = new_object(),
      unicode = new_object(), glyph_map = new_object(), encoding = new_object();
  begin_object(font_);
  out_ += "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
          " /Encoding " + std::to_string(encoding) + " 0 R /DescendantFonts [" + std::to_string(cid_font) +
          " 0 R] /ToUnicode " + std::to_string(unicode) + " 0 R >>\nendobj\n";
  begin_object(cid_font);
  out_ += "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
          " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
          " /FontDescriptor " + std::to_string(descriptor) + " 0 R /DW " + std::to_string(std::lround(font.advance)) +
          // (a whole number: some readers take no other)
          " /CIDToGIDMap " + std::to_string(glyph_map) + " 0 R >>\nendobj\n";
  begin_object(descriptor);
  out_ += "<< /Type /FontDescriptor /FontName /" + name + " /Flags 5 /FontBBox [";
  for (double edge : font.bbox) {
    append_number(out_, edge);
    out_ += ' ';
  }
  out_ += "] /ItalicAngle 0 /Ascent ";
  append_number(out_, font.ascent);
  out_ += " /Descent ";
  append_number(out_, font.descent);
  out_ += " /CapHeight ";
  append_number(out_, font.cap_height);
  out_ += " /StemV 80 /FontFile2 " + std::to_string(program) + " 0 R >>\nendobj\n";
  write_stream(program, subset.program, "/Length1 " + std::to_string(subset.program.size()) + " ", true);
  write_stream(unicode, unicode_map(used_));
  std::string gids;  // two bytes a code, the code being the CP437 byte
  for (int byte = 0; byte < 256; ++byte) {
    gids += static_cast<char>(subset.glyph[byte] >> 8);
    gids += static_cast<char>(subset.glyph[byte] & 255);
  }
  write_stream(glyph_map, gids);
  write_encoding(encoding);
}

// The pages' strings are one byte a character, each byte the character's
// code (CID), which the glyph map turns into the glyph.
void PdfDocument::write_encoding(int number) {
  write_stream(number,
               "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
               "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> def\n"
               "/CMapName /TestbankCP437 def /CMapType 1 def\n"
               "1 begincodespacerange <00> <FF> endcodespacerange\n"
               "1 begincidrange <00> <FF> 0 endcidrange\n"
               "endcmap CMapName currentdict /CMap defineresource pop end end\n",
               "/Type /CMap /CMapName /TestbankCP437 /CIDSystemInfo << /Registry (Adobe)"
               " /Ordering (Identity) /Supplement 0 >> ");
}

void PdfDocument::finish(std::string_view title) {
  write_font();
  begin_object(page_tree_);
  out_ += "<< /Type /Pages /Count " + std::to_string(pages_.size()) + " /MediaBox [0 0 ";
  append_number(out_, width_);
  out_ += ' ';
  append_number(out_, height_);
  out_ += "] /Resources << /Font << /F1 " + std::to_string(font_) + " 0 R >> >> /Kids [";
  for (int page : pages_) out_ += std::to_string(page) + " 0 R ";
  out_ += "] >>\nendobj\n";
  begin_object(catalog_);
  out_ += "<< /Type /Catalog /Pages " + std::to_string(page_tree_) + " 0 R >>\nendobj\n";
  int info = new_object();
  begin_object(info);
  out_ += "<< /Title " + text_string(title) + " /Creator (testbank) /Producer (testbank) >>\nendobj\n";
  std::size_t xref = taken_ + out_.size();
  out_ += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets_) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    out_ += entry;
  }
  out_ += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " +
          std::to_string(catalog_) + " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" +
          std::to_string(xref) + "\n%%EOF\n";
}

std::string PdfDocument::take_bytes() {
  std::string bytes = std::move(out_);
  out_.clear();
  taken_ += bytes.size();
  return bytes;
}

void PdfDocument::roll_back(const Mark& mark) {
  out_.clear();
  taken_ = mark.taken;
  offsets_.resize(mark.objects);
  pages_.resize(mark.pages);
  used_ = mark.used;
}

}  // namespace testbank
