#include "form/stored_question.h"

#include "form/field_table.h"

namespace testbank {

namespace {

void cut_kind_and_label(TextConsole& con, QuestionRecord& question, QuestionRecord& prev) {
  const std::string kind = stored_kind(question.question_type);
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

std::string stored_kind(const std::string& question_type) {
  for (const char* kind : kKinds)
    if (question_type == fit_width(kind, kFieldLayout[field::question_type].width)) return kind;
  return "";
}

void draw_stored_question(TextConsole& con, QuestionRecord& question, QuestionRecord& prev) {
  cut_kind_and_label(con, question, prev);
  draw_fields(con, question);
}

}  // namespace testbank
