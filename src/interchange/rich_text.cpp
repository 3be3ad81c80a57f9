/*
 * Prepares question text in both directions. For reading, collapse_white_space reduces white space
 * to what a browser would show; for writing, html_escaped and html_line produce UTF-8 HTML. The
 * writing side mirrors the reading side: html_line and needs_hard_spaces use the same test for
 * spaces that collapsing would remove, so a change to one rule must be made in the others too.
 */
#include "interchange/rich_text.h"

#include <algorithm>
#include <cctype>

#include "base/cp437.h"
#include "interchange/bank_text.h"

namespace testbank {

namespace {

std::string lower_ascii(std::u32string_view s) {
  std::string out;
  // Characters beyond ASCII become '?', which no format prefix contains, so they can never match
  // one.
  for (char32_t c : s) out += c < 0x80 ? static_cast<char>(std::tolower(static_cast<int>(c))) : '?';
  return out;
}

}  // namespace

bool is_white_space(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f' || c == U'\v';
}

std::u32string collapse_white_space(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size());
  out.reserve(text.size());  // never longer: a long text is not copied as it grows
  bool pending_space = false;
  for (char32_t c : text) {
    if (is_white_space(c)) {
      pending_space = true;
      continue;
    }
    // A break swallows the space waiting before it, and a second break in a row is skipped.
    if (c == kBreakMark) {
      pending_space = false;
      if (!out.empty() && out.back() == kBreakMark) continue;
      out += c;
      continue;
    }
    // A space is written only once a visible character follows, so none is left at either end or
    // after a break.
    if (pending_space && !out.empty() && out.back() != kBreakMark) out += U' ';
    pending_space = false;
    out += c;
  }
  while (!out.empty() && out.back() == kBreakMark) out.pop_back();
  // Done last: during the loop a hard space counts as an ordinary character, so runs of them
  // survive.
  std::replace(out.begin(), out.end(), kHardSpace, U' ');
  return out;
}

bool shows_nothing(std::u32string_view text) {
  return std::all_of(text.begin(), text.end(), [](char32_t c) { return is_white_space(c) || c == kBreakMark; });
}

std::u32string_view gift_format_prefix(std::u32string_view text) {
  for (std::u32string_view prefix : {U"[html]", U"[plain]", U"[markdown]", U"[moodle]"})
    if (text.size() >= prefix.size() && lower_ascii(text.substr(0, prefix.size())) == lower_ascii(prefix))
      return text.substr(0, prefix.size());
  return {};
}

std::string html_escaped(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c == U'&') out += "&amp;";
    else if (c == U'<') out += "&lt;";
    else if (c == U'>') out += "&gt;";
    else append_utf8(out, c);
  }
  return out;
}

std::string html_line(std::u32string_view line) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    char32_t c = line[i];
    if (c == U'&') out += "&amp;";
    else if (c == U'<') out += "&lt;";
    else if (c == U'>') out += "&gt;";
    else if (c == U' ' && (i == 0 || line[i - 1] == U' ' || i + 1 == line.size())) out += "&nbsp;";
    else append_utf8(out, c);
  }
  return out;
}

bool needs_hard_spaces(std::u32string_view line) {
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == U' ' && (i == 0 || line[i - 1] == U' ' || i + 1 == line.size())) return true;
  return false;
}

}  // namespace testbank
