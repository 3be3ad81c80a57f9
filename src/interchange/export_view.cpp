/*
 * Turns a stored record of space-filled code page 437 fields into trimmed Unicode texts with a
 * checked kind and answer. export_view copies the texts common to all kinds, then lets
 * question_type choose how the answer is read; an answer that does not suit the kind gives nothing
 * and sets reason.
 */
#include "interchange/export_view.h"

#include "base/cp437.h"
#include "interchange/bank_text.h"
#include "interchange/refusal_text.h"

namespace testbank {

std::u32string field_text(const std::string& field) {
  std::u32string out;
  // The cast keeps bytes from 0x80 up from counting as negative where char is signed.
  for (char c : without_fill(field)) out += cp437_to_unicode(static_cast<std::uint8_t>(c));
  return out;
}

std::string record_title(const NumberedRecord& stored) {
  return cp437_to_utf8(without_fill(stored.record.database_name)) + "-" + std::to_string(stored.number);
}

std::optional<ExportQuestion> export_view(const NumberedRecord& stored, std::string& reason) {
  const QuestionRecord& r = stored.record;
  ExportQuestion q;
  q.number = stored.number;
  q.name = field_text(r.database_name);
  q.title = record_title(stored);
  q.data_line = field_text(r.data_line);
  q.line1 = field_text(r.line1);
  q.line2 = field_text(r.line2);
  std::string answer(without_fill(r.answer));
  // Compared with its fill, so the type must be exactly four characters long; anything else ends
  // in the last branch.
  if (r.question_type == "1   ") {
    q.kind = ItemKind::true_false;
    if (answer != "T" && answer != "F" && answer != "t" && answer != "f") {
      reason = refusal_text::stored_true_false_answer(cp437_to_utf8(answer));
      return std::nullopt;
    }
    q.truth = answer == "T" || answer == "t";
  } else if (r.question_type == "2   ") {
    q.kind = ItemKind::multiple_choice;
    // The size is tested first, so an empty answer is refused before answer[0] is read.
    if (answer.size() != 1 || (std::toupper(answer[0]) < 'A' || std::toupper(answer[0]) > 'C')) {
      reason = refusal_text::stored_choice_answer(cp437_to_utf8(answer));
      return std::nullopt;
    }
    // Either case is taken: 'c' gives 2.
    q.right = std::toupper(answer[0]) - 'A';
    q.choices = {field_text(r.choice_a), field_text(r.choice_b), field_text(r.choice_c)};
  } else if (r.question_type == "3   ") {
    q.kind = ItemKind::fill_in;
    // Empty blanks go from the end only, so the others keep their places: "x", "", "y" stays three
    // long, while "x", "", "" becomes one.
    q.blanks = {field_text(r.blank1), field_text(r.blank2), field_text(r.blank3)};
    while (!q.blanks.empty() && q.blanks.back().empty()) q.blanks.pop_back();
    if (q.blanks.empty()) {
      reason = refusal_text::stored_blanks_empty();
      return std::nullopt;
    }
  } else {
    reason = refusal_text::stored_without_kind();
    return std::nullopt;
  }
  return q;
}

}  // namespace testbank
