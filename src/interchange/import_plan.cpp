#include "interchange/import_plan.h"

#include <algorithm>

#include "interchange/bank_text.h"
#include "interchange/refusal_text.h"
#include "interchange/rich_text.h"

namespace testbank {

namespace {

constexpr size_t kLineWidth = 72;
constexpr size_t kAnswerWidth = 20;
constexpr size_t kNameWidth = 10;
constexpr char32_t kBlankShown[] = U"_____";  // an answer block inside the text

// Answer blocks at the end of the text go; one inside it shows as "_____".
std::u32string place_blocks(std::u32string text) {
  while (!text.empty() && (text.back() == kBlockMark || is_white_space(text.back()) || text.back() == kBreakMark))
    text.pop_back();
  if (text.find(kBlockMark) == std::u32string::npos) return text;
  std::u32string out;
  for (char32_t c : text) {
    if (c == kBlockMark) out += kBlankShown;
    else out += c;
  }
  return out;
}

// The question's text as its lines hold it. A step at a time, so that a
// long text is held at most twice at once.
std::u32string question_text(std::u32string given) {
  std::u32string text = place_blocks(std::move(given));
  text = collapse_white_space(text);
  return nfc(text);
}

// A character that cannot be kept, as a refusal names it: itself, its code
// point and its name; without itself when it would act on the terminal or
// is a combining mark.
std::string shown_character(char32_t c) {
  std::string name = character_name(c);
  std::string code = code_point_text(c) + (name.empty() ? "" : " " + name);
  // A combining mark alone would sit on the quote before it.
  if (c >= 0x110000 || acts_on_terminal(c) || is_combining_mark(c)) return code;
  return "'" + unicode_to_utf8(std::u32string(1, c)) + "' (" + code + ")";
}

struct Fitter {
  std::string refusal;

  // text to CP437 in a field of width; sets the refusal when it does not fit.
  // Texts are composed (NFC) first: code page 437 has é, not e and U+0301.
  std::string field(std::u32string_view given, size_t width, const std::string& what) {
    if (!refusal.empty()) return {};
    std::u32string text = nfc(given);
    if (text.size() > width) {
      refusal = refusal_text::too_long(what, width);
      return {};
    }
    char32_t bad = 0;
    auto bytes = unicode_to_cp437_text(text, bad);
    if (!bytes) {
      refusal = refusal_text::not_in_code_page_437(what, shown_character(bad));
      return {};
    }
    return *bytes;
  }
};

std::u32string one_line(std::u32string_view given) {
  std::u32string text(given);
  std::replace(text.begin(), text.end(), kBreakMark, U' ');
  return collapse_white_space(text);
}

std::string answer_letter(const std::vector<WeightedAnswer>& answers, std::string& refusal) {
  if (answers.size() != 3) {
    refusal = refusal_text::choice_count(answers.size());
    return {};
  }
  int right = -1, count = 0;
  for (size_t i = 0; i < answers.size(); ++i) {
    const Weight& w = answers[i].weight;
    if (w.kind == Weight::partial || w.kind == Weight::not_a_number) {
      refusal = w.kind == Weight::partial ? refusal_text::partial_credit(w.written)
                                          : refusal_text::weight_not_a_number(w.written);
      return {};
    }
    if (w.kind == Weight::right) right = static_cast<int>(i), ++count;
  }
  if (count != 1) {
    refusal = refusal_text::right_choice_count(count);
    return {};
  }
  return std::string(1, static_cast<char>('A' + right));
}

// The record of one question item, or the refusal in fit.refusal. The
// item's text is used up.
QuestionRecord fit_record(ImportItem& item, const std::string& name,
                          std::u32string_view data_line, Fitter& fit) {
  QuestionRecord r;
  r.database_name = name;
  r.data_line = fit.field(one_line(data_line), kLineWidth, "the data line");
  auto lines = split_question_lines(question_text(std::move(item.text)));
  if (!lines && fit.refusal.empty()) fit.refusal = refusal_text::text_does_not_fit_two_lines();
  if (lines) {
    r.line1 = fit.field(lines->first, kLineWidth, "line 1");
    r.line2 = fit.field(lines->second, kLineWidth, "line 2");
  }
  switch (item.kind) {
    case ItemKind::true_false:
      r.question_type = "1";
      r.answer = item.truth ? "T" : "F";
      break;
    case ItemKind::multiple_choice: {
      r.question_type = "2";
      if (fit.refusal.empty()) r.answer = answer_letter(item.answers, fit.refusal);
      static const char* kChoice[] = {"choice A", "choice B", "choice C"};
      for (int i = 0; i < 3 && fit.refusal.empty(); ++i)
        r.field(6 + i) = fit.field(one_line(item.answers[static_cast<size_t>(i)].text), kAnswerWidth, kChoice[i]);
      break;
    }
    default: {
      r.question_type = "3";
      if (item.blanks.size() > 3 && fit.refusal.empty())
        fit.refusal = refusal_text::too_many_blanks(item.blanks.size());
      static const char* kBlank[] = {"blank 1", "blank 2", "blank 3"};
      for (size_t i = 0; i < item.blanks.size() && i < 3; ++i)
        r.field(10 + static_cast<int>(i)) = fit.field(item.blanks[i], kAnswerWidth, kBlank[i]);
      break;
    }
  }
  return r;
}

}  // namespace

std::optional<std::pair<std::u32string, std::u32string>> split_question_lines(std::u32string_view text) {
  size_t brk = text.find(kBreakMark);
  if (brk != std::u32string_view::npos) {
    std::u32string line1(text.substr(0, brk)), line2(text.substr(brk + 1));
    if (line2.find(kBreakMark) != std::u32string::npos) return std::nullopt;  // a third line
    return std::make_pair(line1, line2);
  }
  if (text.size() <= kLineWidth) return std::make_pair(std::u32string(text), std::u32string());
  size_t space = text.rfind(U' ', kLineWidth);
  if (space == std::u32string_view::npos || text.size() - space - 1 > kLineWidth) return std::nullopt;
  return std::make_pair(std::u32string(text.substr(0, space)), std::u32string(text.substr(space + 1)));
}

ImportPlanner::ImportPlanner(std::optional<std::string> name, std::size_t most_records, Sink done)
    : name_(std::move(name)), most_records_(most_records), done_(std::move(done)) {}

void ImportPlanner::skip_description(const std::string& reason) {
  if (!description_) return;
  done_({description_->line, 0, description_->title, nullptr, reason, true, {}});
  description_.reset();
}

void ImportPlanner::add(ImportItem&& item) {
  if (item.kind == ItemKind::category) {
    skip_description(refusal_text::description_before("a category"));
    category_ = Category{item.text, item.title};
  } else if (item.kind == ItemKind::description) {
    skip_description(refusal_text::description_before("a description"));
    description_ = std::move(item);
  } else {
    PlannedQuestion p = plan_question(item);
    description_.reset();
    done_(std::move(p));
  }
}

void ImportPlanner::finish() { skip_description(refusal_text::description_at_end()); }

// The --name, else the category's; the refusal set when there is none.
std::string ImportPlanner::database_name(std::string& refusal) const {
  if (name_) return *name_;
  if (!category_) refusal = refusal_text::no_category();
  else if (category_->name.empty()) refusal = refusal_text::category_with_no_name(category_->path);
  else {
    Fitter fit;
    const std::string what = refusal_text::category_name(unicode_to_utf8(category_->name));
    std::string name = fit.field(category_->name, kNameWidth, what);
    if (!fit.refusal.empty()) refusal = fit.refusal + refusal_text::give_name();
    return name;
  }
  return {};
}

// One question, with the waiting description as its data line.
PlannedQuestion ImportPlanner::plan_question(ImportItem& item) {
  PlannedQuestion p{item.line, ++ordinal_, item.title, nullptr, item.refusal, false, item.warnings};
  std::u32string_view data_line = description_ ? std::u32string_view(description_->text) : std::u32string_view();
  if (description_) p.warnings.insert(p.warnings.begin(), description_->warnings.begin(), description_->warnings.end());
  if (item.kind == ItemKind::refused) return p;
  Fitter fit;
  std::string db_name = database_name(fit.refusal);
  QuestionRecord r = fit_record(item, db_name, data_line, fit);
  // A name whose first bytes are zero would read back as an empty record.
  if (fit.refusal.empty() && encode_record(r)[0] == 0 && encode_record(r)[1] == 0 && encode_record(r)[2] == 0)
    fit.refusal = refusal_text::name_reads_as_empty_record();
  if (!fit.refusal.empty()) p.refusal = fit.refusal;
  else if (++fitting_ > most_records_) p.refusal = refusal_text::bank_full();
  else p.record = std::make_unique<QuestionRecord>(decode_record(encode_record(r)));
  return p;
}

std::vector<PlannedQuestion> plan_import(const std::vector<ImportItem>& items,
                                         const std::optional<std::string>& name, std::size_t most_records) {
  std::vector<PlannedQuestion> plan;
  ImportPlanner planner(name, most_records, [&](PlannedQuestion&& p) { plan.push_back(std::move(p)); });
  for (const auto& item : items) planner.add(ImportItem(item));
  planner.finish();
  return plan;
}

}  // namespace testbank
