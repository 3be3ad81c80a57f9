#include "entry/entry_form.h"

#include "entry/entry_ops.h"
#include "session/steps.h"

namespace testbank {

Next open_entry_form(App& app) {
  app.state.record_counter += 1;
  show_image(app, "TESTFILL.000");
  return step_of(1);
}

void print_record_line(App& app) {
  TextConsole& con = app.console;
  con.locate(1, 9);
  con.set_colour(kCounterColour.fg, kCounterColour.bg);
  con.print_text("  RECORD #", true);
  con.print_number(app.state.record_counter, true);
  con.print_text(" ");
}

namespace {

constexpr int kChoiceFields[] = {6, 7, 8};
constexpr int kBlankFields[] = {10, 11, 12};
constexpr int kAnswerField = 9;

void empty_fields(SessionState& st, std::initializer_list<int> fields) {
  for (int f : fields) st.question.field(f).clear(), st.prev.field(f).clear();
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
  if (kind == "1") empty_fields(st, {6, 7, 8, 10, 11, 12});
  if (kind == "2") empty_fields(st, {10, 11, 12});
  if (kind == "3") empty_fields(st, {6, 7, 8, kAnswerField});
  for (int f : kChoiceFields) redraw_twenty(app, f);
  print_in(app, {21, 69}, kMaskColour, "___");
  print_in(app, field_spec(kAnswerField).input, kValueColour, st.prev.field(kAnswerField));
  for (int f : kBlankFields) redraw_twenty(app, f);
}

}  // namespace testbank
