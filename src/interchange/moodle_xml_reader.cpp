#include "interchange/moodle_xml_reader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "interchange/bank_text.h"
#include "interchange/refusal_text.h"
#include "interchange/rich_text.h"
#include "interchange/category_path.h"

namespace testbank {

namespace {

// The line of a byte offset of the file as it was read: its line ends are
// taken (one bit a byte) before the parse, which writes over the file.
// Offsets that only grow are counted on from the one before.
class LineCounter {
 public:
  explicit LineCounter(std::string_view file) : size_(file.size()), ends_(file.size() / 64 + 1) {
    for (size_t i = file.find('\n'); i != std::string_view::npos; i = file.find('\n', i + 1))
      ends_[i / 64] |= uint64_t{1} << (i % 64);
  }
  int line_of(ptrdiff_t offset) {
    size_t end = std::min(size_, static_cast<size_t>(std::max<ptrdiff_t>(offset, 0)));
    if (end < pos_) {
      pos_ = 0;
      line_ = 1;
    }
    while (pos_ < end) {
      size_t bit = pos_ % 64, n = std::min(64 - bit, end - pos_);
      uint64_t mask = (n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1) << bit;
      line_ += std::popcount(ends_[pos_ / 64] & mask);
      pos_ += n;
    }
    return line_;
  }

 private:
  size_t size_;
  std::vector<uint64_t> ends_;
  size_t pos_ = 0;
  int line_ = 1;
};

std::u32string unicode(const char* utf8) {
  auto text = utf8_to_unicode(utf8);
  return text ? *text : std::u32string();
}

std::u32string trimmed(std::u32string s) {
  while (!s.empty() && is_white_space(s.back())) s.pop_back();
  size_t start = 0;
  while (start < s.size() && is_white_space(s[start])) ++start;
  return s.substr(start);
}

// A right answer as the bank keeps it: trailing white space is padding, and
// so is leading white space that holds a line break (the layout of a
// hand-written file); spaces before the answer on its own line are the
// user's and stay.
std::u32string answer_text(std::u32string s) {
  while (!s.empty() && is_white_space(s.back())) s.pop_back();
  size_t start = 0;
  while (start < s.size() && is_white_space(s[start])) ++start;
  bool layout = s.substr(0, start).find_first_of(U"\r\n") != std::u32string::npos;
  return layout ? s.substr(start) : s;
}

// A text element in its format: HTML unless the format says plain text.
// image is set for an <img> or a file the text carries (@@PLUGINFILE@@).
std::u32string rich_text(pugi::xml_node holder, bool& image) {
  image |= static_cast<bool>(holder.child("file"));
  std::u32string text = unicode(holder.child("text").text().get());
  if (std::strcmp(holder.attribute("format").as_string("html"), "plain_text") == 0) {
    std::replace(text.begin(), text.end(), U'\n', kBreakMark);
    return text;
  }
  return html_to_text(std::move(text), image);
}

// Anything but white space in its text (the file is UTF-8: every byte from
// 0x80 on is part of a character that is not white space).
bool has_text(pugi::xml_node holder) {
  for (const char* c = holder.child("text").text().get(); *c; ++c)
    if (!is_white_space(static_cast<unsigned char>(*c))) return true;
  return false;
}

Weight fraction_of(pugi::xml_node answer) {
  return read_weight(answer.attribute("fraction").as_string("0"));
}

// A hint, or text in an answer's feedback or in the first element of each
// kind of feedback for the question: read in one pass over its elements.
bool any_feedback(pugi::xml_node question) {
  static constexpr std::string_view kinds[] = {"generalfeedback", "correctfeedback", "partiallycorrectfeedback",
                                               "incorrectfeedback"};
  bool seen[std::size(kinds)] = {};
  for (auto part : question.children()) {
    std::string_view name = part.name();
    if (name == "hint") return true;
    if (name == "answer" && has_text(part.child("feedback"))) return true;
    for (size_t k = 0; k < std::size(kinds); ++k)
      if (name == kinds[k] && !std::exchange(seen[k], true) && has_text(part)) return true;
  }
  return false;
}

// Refuses the item for a weight other than 100 or 0; false then.
bool whole_weight(ImportItem& item, const Weight& weight) {
  if (weight.kind == Weight::right || weight.kind == Weight::wrong) return true;
  item.kind = ItemKind::refused;
  item.refusal = weight.kind == Weight::partial ? refusal_text::partial_credit(weight.written)
                                                : refusal_text::weight_not_a_number(weight.written);
  return false;
}

void read_true_false(pugi::xml_node q, ImportItem& item) {
  int right = 0;
  for (auto answer : q.children("answer")) {
    Weight w = fraction_of(answer);
    if (!whole_weight(item, w)) return;
    if (w.kind == Weight::right) {
      std::string text = unicode_to_utf8(trimmed(unicode(answer.child("text").text().get())));
      for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (text != "true" && text != "false") {
        item.refusal = refusal_text::true_false_answer_not_true_or_false();
        return;
      }
      item.truth = text == "true";
      ++right;
    }
  }
  if (right != 1) {
    item.refusal = refusal_text::true_false_needs_one_right_answer();
    return;
  }
  item.kind = ItemKind::true_false;
}

void read_multiple_choice(pugi::xml_node q, ImportItem& item, bool& image) {
  for (auto answer : q.children("answer")) {
    Weight w = fraction_of(answer);
    std::u32string text = rich_text(answer, image);
    // An empty answer is no choice: Moodle does not keep it.
    if (shows_nothing(text)) continue;
    if (!whole_weight(item, w)) return;
    item.answers.push_back({text, w});
  }
  item.kind = ItemKind::multiple_choice;
}

void read_short_answer(pugi::xml_node q, ImportItem& item) {
  std::vector<WeightedAnswer> answers;
  for (auto answer : q.children("answer"))
    answers.push_back({answer_text(unicode(answer.child("text").text().get())), fraction_of(answer)});
  if (keep_short_answer(answers, item)) item.kind = ItemKind::fill_in;
}

// One cloze blank {N:SHORTANSWER:=answer~=other#feedback}: its first right
// answer; a refusal for any other kind of blank.
bool read_cloze_blank(std::u32string_view inside, ImportItem& item) {
  size_t colon1 = inside.find(U':');
  size_t colon2 = colon1 == std::u32string_view::npos ? colon1 : inside.find(U':', colon1 + 1);
  if (colon2 == std::u32string_view::npos) return false;
  // Only {N:TYPE:...}, N digits and TYPE capitals, is a blank; other braces are text.
  for (char32_t c : inside.substr(0, colon1))
    if (c < U'0' || c > U'9') return false;
  std::string type;
  for (char32_t c : inside.substr(colon1 + 1, colon2 - colon1 - 1)) {
    if ((c < U'A' || c > U'Z') && c != U'_') return false;
    type += static_cast<char>(c);
  }
  if (type.empty()) return false;
  for (size_t i = colon2; i < inside.size(); ++i) {
    if (inside[i] == U'\\') ++i;
    else if (inside[i] == U'{') return false;
  }
  if (type != "SHORTANSWER" && type != "SA" && type != "MW" && type != "SHORTANSWER_C" && type != "SAC" &&
      type != "MWC") {
    item.refusal = refusal_text::cloze_part(type);
    return true;
  }
  std::vector<WeightedAnswer> answers;
  std::u32string current;
  Weight weight;
  bool in_feedback = false, feedback = false, weighted = false;
  auto finish = [&] {
    if (weighted) answers.push_back({answer_text(decode_entities(current)), weight});
    current.clear();
    weighted = in_feedback = false;
  };
  std::u32string_view body = inside.substr(colon2 + 1);
  for (size_t i = 0; i < body.size(); ++i) {
    char32_t c = body[i];
    if (c == U'\\' && i + 1 < body.size()) {
      if (!in_feedback) current += body[++i];
      else ++i;
    } else if (c == U'~') {
      finish();
    } else if (c == U'#') {
      in_feedback = feedback = true;
    } else if (in_feedback) {
    } else if (current.empty() && !weighted && c == U'=') {
      weighted = true, weight = right_weight();
    } else if (current.empty() && !weighted && c == U'%') {
      size_t close = body.find(U'%', i + 1);
      std::u32string_view written = body.substr(i + 1, close == std::u32string_view::npos ? 0 : close - i - 1);
      weighted = true, weight = read_weight(unicode_to_utf8(written));
      if (close != std::u32string_view::npos) i = close;
    } else {
      current += c;
    }
  }
  finish();
  if (feedback) item.warnings.push_back(refusal_text::feedback_dropped());
  for (auto& a : answers) std::replace(a.text.begin(), a.text.end(), kHardSpace, U' ');
  if (!item.refusal.empty()) return true;
  ImportItem blank;
  if (keep_short_answer(answers, blank, true)) {
    item.blanks.push_back(blank.blanks.front());
  } else {
    item.refusal = blank.refusal == refusal_text::short_answer_needs_right_answer()
                       ? refusal_text::cloze_blank_needs_right_answer() : blank.refusal;
  }
  item.warnings.insert(item.warnings.end(), blank.warnings.begin(), blank.warnings.end());
  return true;
}

void read_cloze(pugi::xml_node q, ImportItem& item, bool& image) {
  image |= static_cast<bool>(q.child("questiontext").child("file"));
  std::u32string html = unicode(q.child("questiontext").child("text").text().get());
  std::u32string rest;
  bool no_more_blanks = false;  // no '}' is left: every further '{' is text
  for (size_t i = 0; i < html.size(); ++i) {
    if (html[i] == U'{' && !no_more_blanks) {
      size_t close = i + 1;
      while (close < html.size() && html[close] != U'}') close += html[close] == U'\\' ? 2 : 1;
      no_more_blanks = close >= html.size();
      if (close < html.size() && read_cloze_blank(std::u32string_view(html).substr(i + 1, close - i - 1), item)) {
        rest += kBlockMark;
        i = close;
        continue;
      }
    }
    rest += html[i];
  }
  item.text = html_to_text(rest, image);
  if (!item.refusal.empty()) return;
  if (item.blanks.empty()) item.refusal = refusal_text::cloze_without_blank();
  else item.kind = ItemKind::fill_in;
}

ImportItem read_question(pugi::xml_node q, LineCounter& lines) {
  ImportItem item;
  item.line = lines.line_of(q.offset_debug());
  std::string type = q.attribute("type").as_string();
  item.title = q.child("name").child("text").text().get();
  if (type == "category") {
    item.kind = ItemKind::category;
    item.title = q.child("category").child("text").text().get();
    item.text = last_category_component(unicode(item.title.c_str()));
    return item;
  }
  bool image = false;
  if (type != "cloze") item.text = rich_text(q.child("questiontext"), image);
  if (type == "description") item.kind = ItemKind::description;
  else if (type == "truefalse") read_true_false(q, item);
  else if (type == "multichoice") read_multiple_choice(q, item, image);
  else if (type == "shortanswer") read_short_answer(q, item);
  else if (type == "cloze") read_cloze(q, item, image);
  else item.refusal = refusal_text::kind_cannot_be_kept(type.empty() ? std::string("untyped") : type);
  if (item.kind != ItemKind::refused && item.kind != ItemKind::description && any_feedback(q))
    item.warnings.insert(item.warnings.begin(), refusal_text::feedback_dropped());
  if (image && item.kind != ItemKind::refused) item.warnings.push_back(refusal_text::image_dropped());
  return item;
}

}  // namespace

void read_moodle_xml(std::string& file, const ItemSink& take) {
  if (std::memchr(file.data(), 0, file.size())) throw FormatError(1, refusal_text::holds_nul());
  LineCounter lines(file);
  const bool utf8 = is_utf8(file);
  pugi::xml_document doc;
  // parse_default reads no DTD and expands no entity of its own: nothing
  // named in the file is ever fetched. The file is parsed where it lies,
  // and an element's lone text is kept in the element itself rather than in
  // a node of its own (a third less memory for a file of many questions).
  constexpr unsigned kParse = pugi::parse_default | pugi::parse_embed_pcdata;
  auto result = doc.load_buffer_inplace(file.data(), file.size(), kParse, pugi::encoding_utf8);
  if (!result) throw FormatError(lines.line_of(result.offset), refusal_text::not_well_formed_xml(result.description()));
  if (!utf8) throw FormatError(1, refusal_text::not_utf8());
  auto quiz = doc.child("quiz");
  if (!quiz) throw FormatError(1, refusal_text::no_quiz_element());
  bool any = false;
  for (auto q : quiz.children("question")) {
    take(read_question(q, lines));
    any = true;
  }
  if (!any) throw FormatError(lines.line_of(quiz.offset_debug()), refusal_text::no_questions());
}

std::vector<ImportItem> read_moodle_xml(std::string_view file) {
  std::string buffer(file);
  std::vector<ImportItem> items;
  read_moodle_xml(buffer, [&](ImportItem&& item) { items.push_back(std::move(item)); });
  return items;
}

}  // namespace testbank
