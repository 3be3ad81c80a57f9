/*
 * Converts text between code page 437 bytes, UTF-8 and code points, composes it, and makes it fit
 * to show. Decoding goes through next_utf8, whose negative result marks bytes that are not UTF-8:
 * utf8_to_unicode then gives nothing and is_utf8 false, while terminal_safe puts in a replacement
 * and goes on. nfc passes its text through both UTF-8 converters, since utf8proc works on UTF-8.
 */
#include "interchange/bank_text.h"

#include <uniname.h>
#include <utf8proc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/cp437.h"

namespace testbank {

// Spaces at the front stay. The result is a view of the caller's bytes and must not outlive them.
std::string_view without_fill(std::string_view field) {
  auto end = field.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : field.substr(0, end + 1);
}

std::optional<std::string> unicode_to_cp437_text(std::u32string_view text, char32_t& bad) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text) {
    // Printable ASCII is the same in code page 437.
    if (cp >= U' ' && cp < 0x7F) {
      out += static_cast<char>(cp);
      continue;
    }
    int b = unicode_to_cp437(cp);
    if (b < 0) {
      bad = cp;
      return std::nullopt;
    }
    out += static_cast<char>(b);
  }
  return out;
}

std::optional<std::u32string> utf8_to_unicode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      out += static_cast<char32_t>(text[pos++]);
      continue;
    }
    long cp = next_utf8(text, pos);
    if (cp < 0) return std::nullopt;
    out += static_cast<char32_t>(cp);
  }
  return out;
}

namespace {

bool eight_ascii_bytes(const char* bytes) {
  uint64_t eight;
  // Copied because the address need not be aligned for a uint64_t. The mask tests the top bit of
  // each byte, so byte order does not matter.
  std::memcpy(&eight, bytes, sizeof eight);
  return (eight & 0x8080808080808080) == 0;
}

}  // namespace

bool is_utf8(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    // The size test keeps the eight-byte read inside the text. Each branch leaves pos at the start
    // of a character, so the steps can be mixed freely.
    if (pos + 8 <= text.size() && eight_ascii_bytes(text.data() + pos)) pos += 8;
    else if (static_cast<unsigned char>(text[pos]) < 0x80) ++pos;
    else if (next_utf8(text, pos) < 0) return false;
  }
  return true;
}

std::string unicode_to_utf8(std::u32string_view text) {
  std::string out;
  for (char32_t cp : text) append_utf8(out, cp);
  return out;
}

namespace {

// One run of Unicode (no marks beyond its range) in NFC.
std::u32string nfc_run(std::u32string_view run) {
  std::string utf8 = unicode_to_utf8(run);
  utf8proc_uint8_t* out = nullptr;
  auto length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                             static_cast<utf8proc_ssize_t>(utf8.size()), &out,
                             static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  // utf8proc allocates the result with malloc; this frees it on each way out, and freeing a null
  // pointer does nothing.
  std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(out, &std::free);
  // A run that cannot be composed is given back unchanged, so nfc has no failure to report.
  if (length < 0) return std::u32string(run);
  auto text = utf8_to_unicode(std::string_view(reinterpret_cast<const char*>(out), static_cast<size_t>(length)));
  return text ? *text : std::u32string(run);
}

}  // namespace

std::u32string nfc(std::u32string_view text) {
  // Below U+0300 (the first combining mark) every character is its own NFC
  // and nothing composes: most texts need no work.
  if (std::all_of(text.begin(), text.end(), [](char32_t c) { return c < 0x300; }))
    return std::u32string(text);
  std::u32string out;
  size_t start = 0;
  // i goes one past the end so that the last run is composed too. A value from 0x110000 up ends a
  // run and is copied as it is, and nothing composes across it.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] < 0x110000) continue;
    out += nfc_run(text.substr(start, i - start));
    if (i < text.size()) out += text[i];
    start = i + 1;
  }
  return out;
}

std::string character_name(char32_t c) {
  char buf[UNINAME_MAX];
  const char* name = c < 0x110000 ? unicode_character_name(c, buf) : nullptr;
  return name ? name : "";
}

bool is_combining_mark(char32_t c) {
  if (c >= 0x110000) return false;
  auto category = utf8proc_category(static_cast<utf8proc_int32_t>(c));
  return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC || category == UTF8PROC_CATEGORY_ME;
}

bool acts_on_terminal(char32_t c) {
  // Tab and line feed are below 0x20 and count too, so terminal_safe spells out line breaks as
  // well. The line and paragraph separators and the bidirectional embeddings and isolates count
  // besides the overrides.
  return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

std::string code_point_text(char32_t c) {
  // Room for "U+", up to eight hex digits and the closing NUL.
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

std::string terminal_safe(std::string_view utf8) {
  std::string out;
  for (size_t pos = 0; pos < utf8.size();) {
    // The loop relies on pos moving on past bad bytes too, or it would not end.
    long cp = next_utf8(utf8, pos);
    if (cp < 0) {
      out += "\xEF\xBF\xBD";
    } else if (acts_on_terminal(static_cast<char32_t>(cp))) {
      out += code_point_text(static_cast<char32_t>(cp));
    } else {
      append_utf8(out, static_cast<char32_t>(cp));
    }
  }
  return out;
}

}  // namespace testbank
