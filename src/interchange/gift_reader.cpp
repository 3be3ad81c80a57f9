#include "interchange/gift_reader.h"

#include <algorithm>
#include <cctype>

#include "base/cp437.h"
#include "interchange/bank_text.h"
#include "interchange/rich_text.h"

namespace testbank {

namespace {

constexpr std::u32string_view kSpecials = U"~=#{}:\\";

struct Block {
  int line;             // of its first line
  std::u32string text;  // its lines joined with '\n'
};

std::u32string decode_file(std::string_view file) {
  if (file.substr(0, 3) == "\xEF\xBB\xBF") file.remove_prefix(3);
  std::u32string text;
  int line = 1;
  for (size_t pos = 0; pos < file.size();) {
    long cp = next_utf8(file, pos);
    if (cp < 0) throw FormatError(line, "not a UTF-8 text file");
    if (cp == 0) throw FormatError(line, "not a text file (it holds NUL bytes)");
    if (cp == '\n') ++line;
    text += static_cast<char32_t>(cp);
  }
  return text;
}

bool blank_line(std::u32string_view line) {
  return std::all_of(line.begin(), line.end(), is_white_space);
}

bool comment_line(std::u32string_view line) {
  size_t i = 0;
  while (i < line.size() && is_white_space(line[i])) ++i;
  return line.substr(i, 2) == U"//";
}

// Blank lines part the questions; comment lines are not part of any.
std::vector<Block> split_blocks(std::u32string_view text) {
  std::vector<Block> blocks;
  bool open = false;
  int number = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(U'\n', start);
    if (end == std::u32string_view::npos) end = text.size();
    std::u32string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == U'\r') line.remove_suffix(1);
    ++number;
    if (blank_line(line)) {
      open = false;
    } else if (!comment_line(line)) {
      if (!open) blocks.push_back({number, {}});
      else blocks.back().text += U'\n';
      blocks.back().text += line;
      open = true;
    }
    start = end + 1;
  }
  return blocks;
}

// The position of the next unescaped c at or after pos, or npos.
size_t find_unescaped(std::u32string_view s, std::u32string_view what, size_t pos) {
  for (size_t i = pos; i < s.size(); ++i) {
    if (s[i] == U'\\') {
      ++i;
      continue;
    }
    if (s.substr(i, what.size()) == what) return i;
  }
  return std::u32string_view::npos;
}

// GIFT escapes undone: \~ \= \# \{ \} \: \\ are the characters, \n an
// explicit line break; a backslash before anything else stays.
std::u32string unescape(std::u32string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == U'\\' && i + 1 < s.size()) {
      char32_t next = s[i + 1];
      if (next == U'n') {
        out += kBreakMark;
        ++i;
        continue;
      }
      if (kSpecials.find(next) != std::u32string_view::npos) {
        out += next;
        ++i;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

std::u32string trimmed(std::u32string_view s) {
  while (!s.empty() && is_white_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_white_space(s.back())) s.remove_suffix(1);
  return std::u32string(s);
}

std::string upper_ascii(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) out += c < 0x80 ? static_cast<char>(std::toupper(static_cast<int>(c))) : '?';
  return out;
}

// One answer of a block: its mark ('~' or '='), weight and text.
struct Answer {
  char32_t mark;
  int weight;
  std::u32string text;
  bool feedback;
};

// The block's answers; false when text stands before the first mark.
bool split_answers(std::u32string_view block, std::vector<Answer>& answers) {
  size_t pos = 0;
  while (pos < block.size() && is_white_space(block[pos])) ++pos;
  if (pos < block.size() && block[pos] != U'~' && block[pos] != U'=') return false;
  while (pos < block.size()) {
    char32_t mark = block[pos++];
    size_t next = pos;
    for (; next < block.size(); ++next) {
      if (block[next] == U'\\') { ++next; continue; }
      if (block[next] == U'~' || block[next] == U'=') break;
    }
    if (next > block.size()) next = block.size();
    std::u32string_view body = block.substr(pos, next - pos);
    Answer a{mark, mark == U'=' ? 100 : 0, {}, false};
    size_t hash = find_unescaped(body, U"#", 0);
    a.feedback = hash != std::u32string_view::npos && !trimmed(body.substr(hash + 1)).empty();
    body = body.substr(0, hash);
    if (!body.empty() && body[0] == U'%') {
      size_t close = body.find(U'%', 1);
      if (close != std::u32string_view::npos) {
        std::string w = upper_ascii(body.substr(1, close - 1));
        a.weight = std::atoi(w.c_str());
        if (w.find('.') != std::string::npos && a.weight != 100 && a.weight != 0) a.weight = -1;
        body = body.substr(close + 1);
      }
    }
    a.text = std::u32string(body);
    answers.push_back(a);
    pos = next;
  }
  return true;
}

void classify_answers(std::u32string_view block, ImportItem& item, bool html) {
  std::u32string body(block);
  size_t general = find_unescaped(body, U"####", 0);
  if (general != std::u32string::npos) {
    if (!trimmed(body.substr(general + 4)).empty()) item.warnings.push_back("general feedback dropped");
    body.resize(general);
  }
  std::u32string t = trimmed(body);
  if (t.empty()) {
    item.refusal = "essay questions cannot be kept";
    return;
  }
  if (t[0] == U'#') {
    item.refusal = "numerical questions cannot be kept";
    return;
  }
  size_t hash = find_unescaped(t, U"#", 0);
  std::string word = upper_ascii(trimmed(std::u32string_view(t).substr(0, hash)));
  if (word == "T" || word == "TRUE" || word == "F" || word == "FALSE") {
    item.kind = ItemKind::true_false;
    item.truth = word[0] == 'T';
    if (hash != std::u32string::npos && !trimmed(std::u32string_view(t).substr(hash)).empty() &&
        t.substr(hash) != U"#")
      item.warnings.push_back("feedback dropped");
    return;
  }
  std::vector<Answer> answers;
  if (!split_answers(t, answers)) {
    item.refusal = "the answer block is not one GIFT knows";
    return;
  }
  bool feedback = false, choice = false;
  for (const auto& a : answers) choice |= a.mark == U'~';
  for (auto& a : answers) {
    // A '~' makes the block multiple choice, whatever arrows its choices hold.
    if (!choice && find_unescaped(a.text, U"->", 0) != std::u32string::npos) {
      item.refusal = "matching questions cannot be kept";
      return;
    }
    feedback |= a.feedback;
    a.text = trimmed(unescape(a.text));
  }
  if (feedback) item.warnings.push_back("feedback dropped");
  if (choice) {
    // A choice is in the question's format unless it names its own; a short
    // answer is always plain.
    item.kind = ItemKind::multiple_choice;
    for (auto& a : answers) {
      std::u32string_view prefix = gift_format_prefix(a.text);
      bool choice_html = prefix.empty() ? html : upper_ascii(prefix) == "[HTML]";
      std::u32string text = trimmed(std::u32string_view(a.text).substr(prefix.size()));
      item.answers.push_back({choice_html ? html_to_text(text) : text, a.weight});
    }
    return;
  }
  if (answers.front().weight != 100) {
    item.refusal = "partial credit (a weight of " + std::to_string(answers.front().weight) + "%) cannot be kept";
    return;
  }
  item.kind = ItemKind::fill_in;
  std::u32string kept = answers.front().text;
  std::replace(kept.begin(), kept.end(), kHardSpace, U' ');
  std::replace(kept.begin(), kept.end(), kBreakMark, U' ');
  item.blanks.push_back(kept);
  if (answers.size() > 1)
    item.warnings.push_back("other right answers dropped, \"" + unicode_to_utf8(kept) + "\" kept");
}

ImportItem read_question(const Block& block, std::u32string_view text) {
  ImportItem item;
  item.line = block.line;
  size_t pos = 0;
  while (pos < text.size() && is_white_space(text[pos])) ++pos;
  if (text.substr(pos, 2) == U"::") {
    size_t close = find_unescaped(text, U"::", pos + 2);
    if (close == std::u32string_view::npos) throw FormatError(block.line, "the question's title '::' is not closed");
    item.title = unicode_to_utf8(trimmed(unescape(text.substr(pos + 2, close - pos - 2))));
    pos = close + 2;
  }
  while (pos < text.size() && is_white_space(text[pos])) ++pos;
  std::u32string_view prefix = gift_format_prefix(text.substr(pos));
  bool html = upper_ascii(prefix) == "[HTML]";
  pos += prefix.size();
  std::u32string body;
  int blocks = 0;
  std::u32string answer_block;
  for (size_t i = pos; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == U'\\' && i + 1 < text.size()) {
      body += c;
      body += text[++i];
    } else if (c == U'{') {
      size_t close = find_unescaped(text, U"}", i + 1);
      if (close == std::u32string_view::npos) throw FormatError(block.line, "the answer block '{' is not closed");
      std::u32string_view inside = text.substr(i + 1, close - i - 1);
      if (find_unescaped(inside, U"{", 0) != std::u32string_view::npos)
        throw FormatError(block.line, "an answer block '{' inside another");
      answer_block = inside;
      ++blocks;
      body += kBlockMark;  // the block's place; unescape keeps it
      i = close;
    } else if (c == U'}') {
      throw FormatError(block.line, "a '}' with no '{' before it");
    } else {
      body += c;
    }
  }
  std::u32string question = unescape(body);
  // A line break of the file is white space; only \n breaks the text.
  for (auto& c : question)
    if (is_white_space(c)) c = U' ';
  item.text = html ? html_to_text(question) : question;
  if (blocks == 0) {
    item.kind = ItemKind::description;
    return item;
  }
  if (blocks > 1) {
    item.refusal = "a question with more than one answer block cannot be kept";
    return item;
  }
  classify_answers(answer_block, item, html);
  return item;
}

}  // namespace

std::vector<ImportItem> read_gift(std::string_view file) {
  std::vector<ImportItem> items;
  for (const auto& block : split_blocks(decode_file(file))) {
    std::u32string_view text = block.text;
    if (text.substr(0, 10) == U"$CATEGORY:") {
      size_t end = text.find(U'\n');
      ImportItem category;
      category.line = block.line;
      category.kind = ItemKind::category;
      category.text = last_category_component(trimmed(text.substr(10, end == std::u32string_view::npos ? end : end - 10)));
      items.push_back(category);
      if (end == std::u32string_view::npos) continue;
      Block rest{block.line + 1, std::u32string(text.substr(end + 1))};
      items.push_back(read_question(rest, rest.text));
      continue;
    }
    items.push_back(read_question(block, text));
  }
  if (items.empty()) throw FormatError(1, "no questions in the file");
  return items;
}

}  // namespace testbank
