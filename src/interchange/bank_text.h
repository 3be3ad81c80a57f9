#pragma once
// The bank's text (code page 437 bytes, fields space-filled to their widths)
// as Unicode for the files that leave it, and back.
#include <optional>
#include <string>
#include <string_view>

#include "base/cp437.h"  // cp437_to_utf8

namespace testbank {

// A field without the spaces that fill it to its width.
std::string_view without_fill(std::string_view field);
// Unicode as CP437 bytes; nothing when a character has no CP437 form, and
// then bad holds that character.
std::optional<std::string> unicode_to_cp437_text(std::u32string_view text, char32_t& bad);
// UTF-8 as code points; nothing when the bytes are not UTF-8.
std::optional<std::u32string> utf8_to_unicode(std::string_view text);
std::string unicode_to_utf8(std::u32string_view text);

}  // namespace testbank
