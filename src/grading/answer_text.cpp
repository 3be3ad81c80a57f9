/*
 * Brings typed answers into the form in which they are compared: single letters or words in
 * capitals, blanks in small letters with single spaces, and a cell cut into its blanks. The steps
 * share trimmed, which returns a view into the text it was given, so that text has to outlive the
 * result.
 */
#include "grading/answer_text.h"

#include <cctype>

namespace testbank {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Appends one UTF-8 sequence from text[pos] in small letters: ASCII A-Z and
// U+00C0-U+00DE (but U+00D7, the multiplication sign) fold; the rest is kept.
void append_folded(std::string& out, std::string_view text, std::size_t& pos) {
  unsigned char c = static_cast<unsigned char>(text[pos]);
  if (c == 0xC3 && pos + 1 < text.size()) {
    unsigned char next = static_cast<unsigned char>(text[pos + 1]);
    // É is C3 89, and 89 + 20 gives C3 A9, é. Both bytes are taken together so the second is not
    // folded alone.
    if (next >= 0x80 && next <= 0x9E && next != 0x97) next = static_cast<unsigned char>(next + 0x20);
    out += static_cast<char>(c);
    out += static_cast<char>(next);
    pos += 2;
    return;
  }
  out += static_cast<char>(std::tolower(c));
  ++pos;
}

}  // namespace

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string letter_answer(std::string_view cell) {
  std::string_view text = trimmed(cell);
  // The second trim turns "b ." into "B". Only one dot goes: "b.." stays "B.".
  if (!text.empty() && text.back() == '.') text = trimmed(text.substr(0, text.size() - 1));
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

std::string blank_answer(std::string_view text) {
  text = trimmed(text);
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    if (is_blank(text[pos])) {
      while (pos < text.size() && is_blank(text[pos])) ++pos;
      out += ' ';
      continue;
    }
    append_folded(out, text, pos);
  }
  return out;
}

std::vector<std::string> split_blanks(std::string_view cell) {
  std::vector<std::string> blanks;
  for (;;) {
    std::size_t bar = cell.find('|');
    blanks.emplace_back(trimmed(cell.substr(0, bar)));
    // The result has at least one entry: "" gives one empty blank, "a|" gives "a" and "".
    if (bar == std::string_view::npos) return blanks;
    cell.remove_prefix(bar + 1);
  }
}

}  // namespace testbank
