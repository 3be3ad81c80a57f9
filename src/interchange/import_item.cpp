/*
 * Turns the percent weights that answers carry into right, wrong, partial or not a number, and
 * uses them to settle a short answer. Weights are compared as digit strings, never as floating
 * point, so long numbers cannot overflow or round. The short answer step expects weights already
 * classified and adds its result, a blank with warnings or a refusal, to the caller's item.
 */
#include "interchange/import_item.h"

#include <cctype>
#include <string_view>

#include "interchange/bank_text.h"
#include "interchange/refusal_text.h"
#include "interchange/rich_text.h"

namespace testbank {

namespace {

// The digits of a decimal number without its sign, or false when it is not
// one; leading zeros and a fraction of zeros are dropped.
bool decimal_digits(std::string_view s, std::string& whole, std::string& fraction) {
  size_t dot = s.find('.');
  std::string_view w = s.substr(0, dot), f = dot == std::string_view::npos ? "" : s.substr(dot + 1);
  // A lone "." or an empty string has no digits on either side; "5." and ".5" pass. A second dot
  // stays in the fraction and fails the digit test below.
  if (w.empty() && f.empty()) return false;
  for (std::string_view part : {w, f})
    for (char c : part)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  while (!w.empty() && w.front() == '0') w.remove_prefix(1);
  while (!f.empty() && f.back() == '0') f.remove_suffix(1);
  whole = w, fraction = f;
  return true;
}

}  // namespace

Weight read_weight(std::string_view written) {
  Weight weight{Weight::partial, std::string(written)};
  std::string_view number = written;
  while (!number.empty() && std::isspace(static_cast<unsigned char>(number.front()))) number.remove_prefix(1);
  while (!number.empty() && std::isspace(static_cast<unsigned char>(number.back()))) number.remove_suffix(1);
  bool negative = !number.empty() && number.front() == '-';
  if (!number.empty() && (number.front() == '-' || number.front() == '+')) number.remove_prefix(1);
  std::string whole, fraction;
  if (!decimal_digits(number, whole, fraction)) {
    weight.kind = Weight::not_a_number;
  } else if (fraction.empty() && whole.empty()) {
    // Zero has lost all its digits by now, so "-0" and "0.00" land here too.
    weight.kind = Weight::wrong;
  } else if (fraction.empty() && whole == "100" && !negative) {
    // "+0100.0" is right, while "-100" and "100.5" stay partial.
    weight.kind = Weight::right;
  }
  return weight;
}

bool keep_short_answer(const std::vector<WeightedAnswer>& answers, ImportItem& item, bool keep_empty) {
  const WeightedAnswer* right = nullptr;
  const WeightedAnswer* partial = nullptr;
  bool other_right = false;
  for (const auto& a : answers) {
    if (!keep_empty && collapse_white_space(a.text).empty()) continue;
    switch (a.weight.kind) {
      // One bad weight refuses the whole question, even after a right answer was found; blanks are
      // still untouched then.
      case Weight::not_a_number:
        item.refusal = refusal_text::weight_not_a_number(a.weight.written);
        return false;
      case Weight::right:
        other_right |= right != nullptr;
        if (!right) right = &a;
        break;
      case Weight::partial:
        if (!partial) partial = &a;
        break;
      case Weight::wrong:
        break;
    }
  }
  // With no right answer, the first partial weight, if there is one, explains the refusal.
  if (!right) {
    item.refusal = partial ? refusal_text::partial_credit(partial->weight.written)
                           : refusal_text::short_answer_needs_right_answer();
    return false;
  }
  item.blanks.push_back(right->text);
  std::string kept = unicode_to_utf8(right->text);
  if (other_right) item.warnings.push_back(refusal_text::other_right_answers_dropped(kept));
  if (partial) item.warnings.push_back(refusal_text::partial_credit_answers_dropped(kept));
  return true;
}

}  // namespace testbank
