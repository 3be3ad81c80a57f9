// The two help pages, then back to where help was asked for: the question
// display, or the field of the entry form that held the help word.
#include "console/keys.h"
#include "entry/entry_ops.h"
#include "form/field_table.h"
#include "session/steps.h"

namespace testbank {

namespace {

void print_value(App& app, Place at, std::string_view text) {
  app.console.print_at(at, kValueColour, text);
}

// Where the previous kind's label starts on the rebuilt form.
int label_column(const std::string& kind) {
  if (kind == "2") return kKindLabelAt.col - 1;
  if (kind == "3") return kKindLabelAt.col - 3;
  return kKindLabelAt.col;
}

// The entry form image with every previous value drawn on it, in 15/1.
void rebuild_form(App& app) {
  const QuestionRecord& prev = app.state.prev;
  show_image(app, "TESTFILL.000");
  for (int f = kFirstField; f <= kLastField; ++f) {
    if (f == field::question_type || f == field::answer)
      print_value(app, field_spec(f).erase_at, "   ");
    print_value(app, field_spec(f).input, prev.field(f));
    if (f == field::question_type) {
      std::string_view label = kind_label(prev.question_type);
      Place at{kKindLabelAt.row, label_column(prev.question_type)};
      if (!label.empty()) print_value(app, at, label);
    }
  }
}

// The first field, in record order, whose value is the help word; 0 if none.
int field_holding_help_word(const QuestionRecord& q) {
  for (int f = kFirstField; f <= kLastField; ++f)
    if (is_letter_key(q.field(f), 'h')) return f;
  return 0;
}

}  // namespace

Next show_help(App& app) {
  SessionState& st = app.state;
  show_image(app, "HELP.000");
  st.entry.help_key = app.console.wait_any_key();
  show_image(app, "HELP.001");
  st.entry.help_key = app.console.wait_any_key();
  app.console.set_colour(kValueColour);
  if (help_from_display(st)) return {Op::scan_resume};
  rebuild_form(app);
  int f = field_holding_help_word(st.question);
  if (f == 0) {
    app.console.beep();
    return {Op::show_help};
  }
  st.question.field(f) = st.prev.field(f);
  return {Op::field_step, f};
}

}  // namespace testbank
