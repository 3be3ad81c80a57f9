#include "interchange/gift_reader.h"

#include <algorithm>
#include <cctype>

#include "base/cp437.h"
#include "interchange/bank_text.h"
#include "interchange/refusal_text.h"
#include "interchange/rich_text.h"
#include "interchange/category_path.h"

namespace testbank {

namespace {

constexpr std::u32string_view kSpecials = U"~=#{}:\\";

// The lines of one question (or a category line and a question), as the
// file's bytes: a block is read while the next is not yet found.
struct Block {
  std::vector<int> lines;               // the file's line number of each of its lines
  std::vector<std::string_view> texts;  // each line's bytes, without its line end
  int blank_after = 0;                  // the blank line that ends it; 0 at the end of the file
  int line() const { return lines.front(); }
  // Its lines joined with '\n', as code points.
  std::u32string text() const {
    size_t size = 0;
    for (std::string_view t : texts) size += t.size() + 1;
    std::u32string out;
    out.reserve(size);
    for (size_t i = 0; i < texts.size(); ++i) {
      if (i > 0) out += U'\n';
      for (size_t pos = 0; pos < texts[i].size();) out += static_cast<char32_t>(next_utf8(texts[i], pos));
    }
    return out;
  }
};

// The line of the file at pos (its bytes, without its line end: LF, CR LF or
// a lone CR), pos moved past its line end; ended tells whether one closed it.
std::string_view next_line(std::string_view file, size_t& pos, int number, bool& ended) {
  const size_t start = pos;
  while (pos < file.size()) {
    const size_t at = pos;
    long cp = next_utf8(file, pos);
    if (cp < 0) throw FormatError(number, refusal_text::not_utf8());
    if (cp == 0) throw FormatError(number, refusal_text::holds_nul());
    if (cp == '\r' || cp == '\n') {
      if (cp == '\r' && pos < file.size() && file[pos] == '\n') ++pos;
      ended = true;
      return file.substr(start, at - start);
    }
  }
  ++pos;  // past the end: that was the last line
  ended = false;
  return file.substr(start);
}

// Reads each line of the file once, so that a byte that is not UTF-8, or a
// NUL, refuses the file before any question of it is read.
void check_lines(std::string_view file) {
  bool ended;
  int number = 0;
  for (size_t pos = 0; pos <= file.size();) next_line(file, pos, ++number, ended);
}

// The position after the white space at the start of a checked UTF-8 line.
size_t after_white_space(std::string_view line) {
  for (size_t pos = 0; pos < line.size();) {
    const size_t at = pos;
    if (!is_white_space(static_cast<char32_t>(next_utf8(line, pos)))) return at;
  }
  return line.size();
}

bool blank_line(std::string_view line) { return after_white_space(line) == line.size(); }

bool comment_line(std::string_view line) { return line.substr(after_white_space(line), 2) == "//"; }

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
  out.reserve(s.size());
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
  Weight weight;
  std::u32string text;
  bool feedback;
};

// The position of the next unescaped '~' or '=' at or after pos, or size.
size_t next_mark(std::u32string_view block, size_t pos) {
  for (; pos < block.size(); ++pos) {
    if (block[pos] == U'\\') {
      ++pos;
      continue;
    }
    if (block[pos] == U'~' || block[pos] == U'=') break;
  }
  return std::min(pos, block.size());
}

// One answer's body: its feedback cut off, its weight read when it starts
// with %...%; otherwise the weight its mark gives.
Answer read_answer(char32_t mark, std::u32string_view body, Weight weight) {
  Answer a{mark, weight, {}, false};
  size_t hash = find_unescaped(body, U"#", 0);
  a.feedback = hash != std::u32string_view::npos && !trimmed(body.substr(hash + 1)).empty();
  a.text = trimmed(body.substr(0, hash));
  if (!a.text.empty() && a.text[0] == U'%') {
    size_t close = a.text.find(U'%', 1);
    if (close != std::u32string::npos) {
      a.weight = read_weight(unicode_to_utf8(std::u32string_view(a.text).substr(1, close - 1)));
      a.text = trimmed(std::u32string_view(a.text).substr(close + 1));
    }
  }
  return a;
}

// The block's answers. As Moodle reads it, text before the first mark is an
// answer too: a wrong choice in a block with '~', else a right short answer.
std::vector<Answer> split_answers(std::u32string_view block, bool choice) {
  std::vector<Answer> answers;
  size_t pos = next_mark(block, 0);
  if (!trimmed(block.substr(0, pos)).empty())
    answers.push_back(read_answer(U' ', block.substr(0, pos), choice ? wrong_weight() : right_weight()));
  while (pos < block.size()) {
    char32_t mark = block[pos++];
    size_t next = next_mark(block, pos);
    Weight weight = mark == U'=' || !choice ? right_weight() : wrong_weight();
    answers.push_back(read_answer(mark, block.substr(pos, next - pos), weight));
    pos = next;
  }
  return answers;
}

bool has_unescaped(std::u32string_view s, std::u32string_view what) {
  return find_unescaped(s, what, 0) != std::u32string_view::npos;
}

// Moodle shows text in its own format (no prefix, or [moodle]) as HTML, as
// it does [html]; [plain] and [markdown] text is kept as written.
bool is_html_format(std::u32string_view prefix) {
  return prefix.empty() || upper_ascii(prefix) == "[HTML]" || upper_ascii(prefix) == "[MOODLE]";
}

// A choice in the question's format unless it names its own. Empty choices
// are no choices: Moodle does not keep them.
void read_choices(std::vector<Answer>& answers, ImportItem& item, bool html, bool& image) {
  item.kind = ItemKind::multiple_choice;
  for (auto& a : answers) {
    std::u32string_view prefix = gift_format_prefix(a.text);
    bool choice_html = prefix.empty() ? html : is_html_format(prefix);
    std::u32string text = trimmed(std::u32string_view(a.text).substr(prefix.size()));
    if (choice_html) text = html_to_text(text, image);
    if (collapse_white_space(text).empty()) continue;
    item.answers.push_back({text, a.weight});
  }
}

void read_short_answers(std::vector<Answer>& answers, ImportItem& item) {
  std::vector<WeightedAnswer> kept;
  for (auto& a : answers) {
    std::replace(a.text.begin(), a.text.end(), kHardSpace, U' ');
    std::replace(a.text.begin(), a.text.end(), kBreakMark, U' ');
    kept.push_back({a.text, a.weight});
  }
  if (keep_short_answer(kept, item)) item.kind = ItemKind::fill_in;
}

void classify_answers(std::u32string_view block, ImportItem& item, bool html, bool& image) {
  std::u32string body(block);
  size_t general = find_unescaped(body, U"####", 0);
  if (general != std::u32string::npos) {
    if (!trimmed(body.substr(general + 4)).empty()) item.warnings.push_back(refusal_text::general_feedback_dropped());
    body.resize(general);
  }
  std::u32string t = trimmed(body);
  if (t.empty()) {
    item.refusal = refusal_text::kind_cannot_be_kept("essay");
    return;
  }
  if (t[0] == U'#') {
    item.refusal = refusal_text::kind_cannot_be_kept("numerical");
    return;
  }
  bool choice = has_unescaped(t, U"~");
  if (!choice && has_unescaped(t, U"=") && has_unescaped(t, U"->")) {
    item.refusal = refusal_text::matching_questions();
    return;
  }
  size_t hash = find_unescaped(t, U"#", 0);
  std::u32string word = trimmed(std::u32string_view(t).substr(0, hash));
  // Only these four spellings, as Moodle reads them: {t} or {true} is a short answer.
  if (!choice && (word == U"T" || word == U"TRUE" || word == U"F" || word == U"FALSE")) {
    item.kind = ItemKind::true_false;
    item.truth = word[0] == U'T';
    if (hash != std::u32string::npos && !trimmed(std::u32string_view(t).substr(hash)).empty() &&
        t.substr(hash) != U"#")
      item.warnings.push_back(refusal_text::feedback_dropped());
    return;
  }
  std::vector<Answer> answers = split_answers(t, choice);
  bool feedback = false;
  for (auto& a : answers) {
    feedback |= a.feedback;
    a.text = unescape(a.text);
  }
  if (feedback) item.warnings.push_back(refusal_text::feedback_dropped());
  if (choice) read_choices(answers, item, html, image);
  else read_short_answers(answers, item);
}

// block_text: the block's text, given to be let go once it is read (a block
// may be large: one copy of it at a time).
ImportItem read_question(const Block& block, std::u32string block_text) {
  std::u32string_view text = block_text;
  ImportItem item;
  item.line = block.line();
  size_t pos = 0;
  while (pos < text.size() && is_white_space(text[pos])) ++pos;
  if (text.substr(pos, 2) == U"::") {
    // A title that is not closed is no title, as Moodle reads it: the text
    // after the '::' is the question.
    pos += 2;
    size_t close = find_unescaped(text, U"::", pos);
    if (close != std::u32string_view::npos) {
      item.title = unicode_to_utf8(trimmed(unescape(text.substr(pos, close - pos))));
      pos = close + 2;
    }
  }
  while (pos < text.size() && is_white_space(text[pos])) ++pos;
  std::u32string_view prefix = gift_format_prefix(text.substr(pos));
  bool html = is_html_format(prefix);
  pos += prefix.size();
  std::u32string body;
  body.reserve(text.size() - pos);
  int blocks = 0;
  std::u32string answer_block;
  for (size_t i = pos; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == U'\\' && i + 1 < text.size()) {
      body += c;
      body += text[++i];
    } else if (c == U'{') {
      size_t close = find_unescaped(text, U"}", i + 1);
      if (close == std::u32string_view::npos)
        throw FormatError(block.line(), block.blank_after ? refusal_text::block_ended_by_blank_line(block.blank_after)
                                                          : refusal_text::block_not_closed());
      std::u32string_view inside = text.substr(i + 1, close - i - 1);
      if (find_unescaped(inside, U"{", 0) != std::u32string_view::npos)
        throw FormatError(block.line(), refusal_text::block_inside_block());
      answer_block = inside;
      ++blocks;
      body += kBlockMark;  // the block's place; unescape keeps it
      i = close;
    } else if (c == U'}') {
      throw FormatError(block.line(), refusal_text::close_without_open());
    } else {
      body += c;
    }
  }
  std::u32string().swap(block_text);
  std::u32string question = unescape(body);
  std::u32string().swap(body);
  // A line break of the file is white space; only \n breaks the text.
  for (auto& c : question)
    if (is_white_space(c)) c = U' ';
  bool image = false;
  item.text = html ? html_to_text(question, image) : std::move(question);
  if (blocks == 0) {
    item.kind = ItemKind::description;
  } else if (blocks > 1) {
    item.refusal = refusal_text::more_than_one_answer_block();
  } else {
    classify_answers(answer_block, item, html, image);
  }
  if (image) item.warnings.push_back(refusal_text::image_dropped());
  return item;
}

// One block's items: a category line and the question after it, or a question.
void read_block(const Block& block, const ItemSink& take) {
  if (block.texts.front().substr(0, 10) != "$CATEGORY:") {
    take(read_question(block, block.text()));
    return;
  }
  ImportItem category;
  category.line = block.line();
  category.kind = ItemKind::category;
  std::u32string path = trimmed(*utf8_to_unicode(block.texts.front().substr(10)));
  category.text = last_category_component(path);
  category.title = unicode_to_utf8(path);
  take(std::move(category));
  if (block.lines.size() == 1) return;
  Block rest{{block.lines.begin() + 1, block.lines.end()}, {block.texts.begin() + 1, block.texts.end()},
             block.blank_after};
  take(read_question(rest, rest.text()));
}

}  // namespace

// Blank lines part the questions; comment lines are not part of any. Each
// block is read as soon as the blank line after it (or the file's end) ends it.
void read_gift(std::string_view file, const ItemSink& take) {
  if (file.substr(0, 3) == "\xEF\xBB\xBF") file.remove_prefix(3);
  check_lines(file);
  Block block;
  bool any = false;
  int number = 0;
  for (size_t pos = 0; pos <= file.size();) {
    bool ended;
    std::string_view line = next_line(file, pos, ++number, ended);
    if (blank_line(line)) {
      if (block.lines.empty()) continue;
      // The empty rest after the last line end is no line.
      if (ended || !line.empty()) block.blank_after = number;
      read_block(block, take);
      block = {};
      any = true;
    } else if (!comment_line(line)) {
      block.texts.push_back(line);
      block.lines.push_back(number);
    }
  }
  if (!block.lines.empty()) {
    read_block(block, take);
    any = true;
  }
  if (!any) throw FormatError(1, refusal_text::no_questions());
}

std::vector<ImportItem> read_gift(std::string_view file) {
  std::vector<ImportItem> items;
  read_gift(file, [&](ImportItem&& item) { items.push_back(std::move(item)); });
  return items;
}

}  // namespace testbank
