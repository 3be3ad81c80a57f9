/*
 * Draws a stored question on the form. The kind is first cut from its full record width to the
 * bare code that the entry steps compare with, then the fields from the kind onwards are drawn;
 * the database name is left to the caller.
 */
#include "form/stored_question.h"

#include "form/field_table.h"

namespace testbank {

namespace {

void cut_kind_and_label(TextConsole& con, QuestionRecord& question, QuestionRecord& prev) {
  const std::string_view kind = stored_kind(question.question_type);
  // Anything but a padded kind stays as it was read, and no label is drawn.
  if (kind.empty()) return;
  question.question_type = prev.question_type = kind;
  con.print_at(kKindLabelAt, kValueColour, kind_label(kind));
}

// The answer is drawn from one column to the left of its input, after a space.
void draw_fields(TextConsole& con, const QuestionRecord& q) {
  Place kind_erase = field_spec(field::question_type).erase_at;
  con.locate(kind_erase.row, kind_erase.col);
  con.print_text("   ");
  for (int f = field::question_type; f <= kLastField; ++f) {
    bool answer = f == field::answer;
    Place at = answer ? field_spec(f).erase_at : field_spec(f).input;
    con.locate(at.row, at.col);
    if (answer) con.print_text(" ", true);
    con.print_text(q.field(f));
  }
}

}  // namespace

// A "2" followed only by spaces up to the field width gives "2"; any other length or trailing
// character gives "". The result views a kKinds literal, so it outlives changes to the argument.
std::string_view stored_kind(std::string_view question_type) {
  const std::size_t width = static_cast<std::size_t>(kFieldLayout[field::question_type].width);
  if (question_type.size() != width) return "";
  for (std::string_view kind : kKinds)
    if (question_type.starts_with(kind) && question_type.find_first_not_of(' ', kind.size()) == std::string_view::npos)
      return kind;
  return "";
}

void draw_stored_question(TextConsole& con, QuestionRecord& question, QuestionRecord& prev) {
  cut_kind_and_label(con, question, prev);
  draw_fields(con, question);
}

}  // namespace testbank
