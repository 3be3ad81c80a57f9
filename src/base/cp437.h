#pragma once
// The PC text character set (code page 437) as Unicode: one glyph for each
// of the 256 byte values, control codes included, so that screen cells can
// be shown on a Unicode terminal and written in UTF-8 text files.
#include <cstdint>
#include <string>
#include <string_view>

namespace testbank {

// The glyph of a CP437 byte. The table is one-to-one: 0x00 has no glyph of
// its own on the PC (it shows blank) and maps to U+2400 so that it stays
// distinct from the space; 0xFF is the no-break space U+00A0.
char32_t cp437_to_unicode(std::uint8_t byte);

// The CP437 byte of a glyph, or -1 when the character set has none.
int unicode_to_cp437(char32_t cp);

// UTF-8 helpers for the text forms of screens.
void append_utf8(std::string& out, char32_t cp);
// CP437 text as UTF-8, each byte as its glyph.
std::string cp437_to_utf8(std::string_view cp437);
// Decodes the code point at text[pos] and advances pos; -1 on a bad sequence
// (pos then moves past the offending byte).
long next_utf8(std::string_view text, std::size_t& pos);

}  // namespace testbank
