#include "interchange/rich_text.h"

#include <algorithm>
#include <cstdint>
#include <cctype>
#include <cstdlib>

#include "base/cp437.h"
#include "interchange/bank_text.h"

namespace testbank {

namespace {

struct NamedEntity {
  const char* name;
  char32_t cp;
};

// The named entities Moodle's editors write, and the Latin-1 letters.
constexpr NamedEntity kEntities[] = {
    {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''},
    {"nbsp", kHardSpace}, {"ndash", 0x2013}, {"mdash", 0x2014}, {"lsquo", 0x2018},
    {"rsquo", 0x2019}, {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"hellip", 0x2026},
    {"laquo", 0xAB}, {"raquo", 0xBB}, {"deg", 0xB0}, {"plusmn", 0xB1}, {"sup2", 0xB2},
    {"micro", 0xB5}, {"middot", 0xB7}, {"frac12", 0xBD}, {"frac14", 0xBC},
    {"iquest", 0xBF}, {"iexcl", 0xA1}, {"cent", 0xA2}, {"pound", 0xA3}, {"yen", 0xA5},
    {"szlig", 0xDF}, {"auml", 0xE4}, {"ouml", 0xF6}, {"uuml", 0xFC}, {"Auml", 0xC4},
    {"Ouml", 0xD6}, {"Uuml", 0xDC}, {"eacute", 0xE9}, {"Eacute", 0xC9}, {"egrave", 0xE8},
    {"aacute", 0xE1}, {"iacute", 0xED}, {"oacute", 0xF3}, {"uacute", 0xFA}, {"ntilde", 0xF1},
    {"Ntilde", 0xD1}, {"ccedil", 0xE7}, {"Ccedil", 0xC7}, {"agrave", 0xE0}, {"acirc", 0xE2},
    {"ecirc", 0xEA}, {"icirc", 0xEE}, {"ocirc", 0xF4}, {"ucirc", 0xFB}, {"divide", 0xF7},
    {"alpha", 0x3B1}, {"pi", 0x3C0}, {"Sigma", 0x3A3}, {"sigma", 0x3C3},
    {"Omega", 0x3A9}, {"infin", 0x221E}, {"le", 0x2264}, {"ge", 0x2265}, {"radic", 0x221A},
    {"not", 0xAC}, {"ordf", 0xAA}, {"ordm", 0xBA}, {"aring", 0xE5}, {"Aring", 0xC5},
    {"aelig", 0xE6}, {"AElig", 0xC6}, {"euml", 0xEB}, {"iuml", 0xEF}, {"igrave", 0xEC},
    {"ograve", 0xF2}, {"ugrave", 0xF9}, {"yuml", 0xFF},
};

// The entity at html[pos] ('&'): its character and length, or 0 when it is
// not one (the '&' is then text).
size_t read_entity(std::u32string_view html, size_t pos, char32_t& out) {
  size_t semi = html.substr(0, pos + 14).find(U';', pos);  // no entity is longer
  if (semi == std::u32string_view::npos || semi == pos + 1) return 0;
  std::string name;
  for (size_t i = pos + 1; i < semi; ++i) {
    if (html[i] > 0x7F) return 0;
    name += static_cast<char>(html[i]);
  }
  if (name[0] == '#') {
    bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    std::string digits = name.substr(hex ? 2 : 1);
    if (digits.empty() || digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
      return 0;
    unsigned long v = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
    if (v == 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    out = v == 0xA0 ? kHardSpace : static_cast<char32_t>(v);
    return semi - pos + 1;
  }
  for (const auto& e : kEntities) {
    if (name == e.name) {
      out = e.cp;
      return semi - pos + 1;
    }
  }
  return 0;
}

std::string lower_ascii(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) out += c < 0x80 ? static_cast<char>(std::tolower(static_cast<int>(c))) : '?';
  return out;
}

// A tag's name without its '/' and attributes: "br" for "<br />", "/p" for "</p>".
std::string tag_name(std::u32string_view tag) {
  size_t i = 0;
  std::string name;
  if (i < tag.size() && tag[i] == U'/') name += '/', ++i;
  size_t start = i;
  while (i < tag.size() && tag[i] < 0x80 && std::isalnum(static_cast<int>(tag[i]))) ++i;
  return name + lower_ascii(tag.substr(start, i - start));
}

bool is_break_tag(const std::string& name) {
  return name == "br" || name == "/p" || name == "/div" || name == "/li" || name == "/h1" ||
         name == "/h2" || name == "/h3" || name == "/tr";
}

// Block tags part the words around them; inline tags (<b>, <span>) do not.
bool is_block_tag(const std::string& name) {
  std::string n = name[0] == '/' ? name.substr(1) : name;
  return n == "p" || n == "div" || n == "li" || n == "ul" || n == "ol" || n == "td" ||
         n == "th" || n == "tr" || n == "table" || n == "h1" || n == "h2" || n == "h3";
}

}  // namespace

bool is_white_space(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f' || c == U'\v';
}

std::u32string decode_entities(std::u32string_view html) {
  std::u32string out;
  for (size_t i = 0; i < html.size(); ++i) {
    char32_t c = html[i];
    size_t len = c == U'&' ? read_entity(html, i, c) : 0;
    out += c;
    if (len) i += len - 1;
  }
  return out;
}

std::u32string html_to_text(std::u32string_view html) {
  std::u32string out;
  bool no_more_tags = false;  // no '>' is left: every further '<' is text
  for (size_t i = 0; i < html.size(); ++i) {
    char32_t c = html[i];
    if (c == U'<' && !no_more_tags) {
      size_t end = html.find(U'>', i);
      no_more_tags = end == std::u32string_view::npos;
      char32_t first = i + 1 < html.size() ? html[i + 1] : U' ';
      bool tag_like = first == U'/' || first == U'!' || first == U'?' ||
                      (first < 0x80 && std::isalpha(static_cast<int>(first)));
      if (end != std::u32string_view::npos && tag_like) {
        std::string name = tag_name(html.substr(i + 1, end - i - 1));
        if (is_break_tag(name)) out += kBreakMark;
        else if (is_block_tag(name)) out += U' ';
        i = end;
        continue;
      }
    }
    if (c == U'&') {
      size_t len = read_entity(html, i, c);
      if (len) i += len - 1;
    }
    out += c;
  }
  return out;
}

std::u32string collapse_white_space(std::u32string_view text) {
  std::u32string out;
  bool pending_space = false;
  for (char32_t c : text) {
    if (is_white_space(c)) {
      pending_space = true;
      continue;
    }
    if (c == kBreakMark) {
      pending_space = false;
      if (!out.empty() && out.back() == kBreakMark) continue;
      out += c;
      continue;
    }
    if (pending_space && !out.empty() && out.back() != kBreakMark) out += U' ';
    pending_space = false;
    out += c;
  }
  while (!out.empty() && out.back() == kBreakMark) out.pop_back();
  std::replace(out.begin(), out.end(), kHardSpace, U' ');
  return out;
}

std::u32string_view gift_format_prefix(std::u32string_view text) {
  for (std::u32string_view prefix : {U"[html]", U"[plain]", U"[markdown]", U"[moodle]"})
    if (text.size() >= prefix.size() && lower_ascii(text.substr(0, prefix.size())) == lower_ascii(prefix))
      return text.substr(0, prefix.size());
  return {};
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
