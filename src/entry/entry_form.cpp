/*
 * Opens the form for a new question and fits it to the chosen kind. Opening hands over to the name
 * field, whose preamble prints the record line. Once a kind is accepted, kind_reset empties the
 * fields it skips and redraws the rows from prev.
 */
#include "entry/entry_form.h"

#include "entry/entry_ops.h"
#include "session/steps.h"

namespace testbank {

Next open_entry_form(App& app) {
  app.state.record_counter += 1;
  show_image(app, "TESTFILL.000");
  return step_of(field::database_name);
}

void print_record_line(App& app) {
  TextConsole& con = app.console;
  con.locate(1, 9);
  con.set_colour(kCounterColour);
  con.print_text("  RECORD #", true);
  con.print_number(app.state.record_counter, true);
  con.print_text(" ");
}

namespace {

using namespace field;
constexpr int kChoiceFields[] = {choice_a, choice_b, choice_c};
constexpr int kBlankFields[] = {blank1, blank2, blank3};

// Both copies are emptied, as a value left in prev would come back when Enter alone is typed.
void empty_fields(SessionState& st, std::initializer_list<int> fields) {
  for (int f : fields) {
    st.question.field(f).clear();
    st.prev.field(f).clear();
  }
}

// Underscores over a choice or blank, then its previous value over them.
void redraw_twenty(App& app, int f) {
  const FieldSpec& s = field_spec(f);
  print_in(app, s.input, kMaskColour, std::string(20, '_'));
  print_in(app, s.input, kValueColour, app.state.prev.field(f));
}

}  // namespace

void kind_reset(App& app, const std::string& kind) {
  SessionState& st = app.state;
  if (kind == "1") empty_fields(st, {choice_a, choice_b, choice_c, blank1, blank2, blank3});
  if (kind == "2") empty_fields(st, {blank1, blank2, blank3});
  if (kind == "3") empty_fields(st, {choice_a, choice_b, choice_c, answer});
  for (int f : kChoiceFields) redraw_twenty(app, f);
  // The mask starts one column left of the input: it covers columns 69 to 71, the answer starts at
  // 70.
  print_in(app, field_spec(answer).erase_at, kMaskColour, "___");
  print_in(app, field_spec(answer).input, kValueColour, st.prev.answer);
  for (int f : kBlankFields) redraw_twenty(app, f);
}

}  // namespace testbank
