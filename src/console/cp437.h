#pragma once
// The PC character set (code page 437) and Unicode: one 256-entry table.
#include <cstdint>

namespace testbank {

// The glyph a CP437 byte shows; control positions 0-31 and 127 have glyphs too.
char32_t cp437_to_unicode(std::uint8_t byte);
// The CP437 byte showing this character, or -1 when there is none.
int unicode_to_cp437(char32_t ch);

}  // namespace testbank
