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
bool is_utf8(std::string_view text);
std::string unicode_to_utf8(std::u32string_view text);

// The text in Unicode's composed form (NFC): e and a combining acute accent
// become é. Marks beyond Unicode's range stay where they are.
std::u32string nfc(std::u32string_view text);
// A character's Unicode name ("COMBINING ACUTE ACCENT"); empty when it has
// none that is known.
std::string character_name(char32_t c);
bool is_combining_mark(char32_t c);

// UTF-8 text for a terminal: each control character (C0, DEL, C1) and
// each bidirectional override shown as U+001B; bytes that are not UTF-8
// as U+FFFD.
std::string terminal_safe(std::string_view utf8);
// Whether a character would act on the terminal rather than show.
bool acts_on_terminal(char32_t c);
// U+001B.
std::string code_point_text(char32_t c);

}  // namespace testbank
