#include "retrieval/question_display.h"

#include "retrieval/key_text.h"
#include "session/steps.h"

namespace testbank {

namespace {

struct KindLabel {
  const char* stored;
  const char* kind;
  const char* label;
};
constexpr KindLabel kKindLabels[] = {
    {"1   ", "1", "TRUE AND FALSE!"},
    {"2   ", "2", "MULTIPLE CHOICE!"},
    {"3   ", "3", "FILL IN THE BLANKS!"},
};

// A stored kind of a digit and three spaces becomes the digit and gets its
// label; any other stored kind is left as it is, without a label.
void cut_kind_and_label(App& app) {
  SessionState& st = app.state;
  for (const KindLabel& k : kKindLabels) {
    if (st.question.question_type != k.stored) continue;
    st.question.question_type = st.prev.question_type = k.kind;
    app.console.print_at(6, 32, 15, 1, k.label);
    return;
  }
}

void move_record_counter(SessionState& st) {
  if (st.mode == "A" || moves_next(st.mode)) st.record_counter += 1;
  if (moves_previous(st.mode)) st.record_counter -= 1;
  if (st.record_counter == 0) st.record_counter = 1;
}

// Row 2: the position counter and the name the retrieval is for.
void draw_position_line(App& app) {
  TextConsole& con = app.console;
  const SessionState& st = app.state;
  con.locate(2, 30);
  con.set_colour(14, 0);
  con.print_number(st.record_counter);
  con.set_colour(14, 0);
  con.locate(2, 44);
  if (st.all_records == "1") {
    con.print_text("FOR ALL RECORDS");
  } else {
    con.print_text("FOR ", true);
    con.print_text(st.question.database_name);
  }
}

struct FieldPlace {
  int row, col, field;
  const char* lead;  // printed first, on the same line
};
// The fields after the name, in the order they are drawn.
constexpr FieldPlace kFieldPlaces[] = {
    {6, 6, 2, ""},    {9, 5, 3, ""},    {14, 5, 4, ""},   {15, 5, 5, ""},
    {19, 8, 6, ""},   {19, 32, 7, ""},  {19, 56, 8, ""},  {21, 69, 9, " "},
    {23, 8, 10, ""},  {23, 32, 11, ""}, {23, 56, 12, ""},
};

// Every field at its full stored width, whatever the kind, in colour 15/1.
void draw_fields(App& app) {
  TextConsole& con = app.console;
  const QuestionRecord& q = app.state.question;
  con.locate(6, 5);
  con.print_text("   ");
  for (const FieldPlace& p : kFieldPlaces) {
    con.locate(p.row, p.col);
    if (*p.lead) con.print_text(p.lead, true);
    con.print_text(q.field(p.field));
  }
}

}  // namespace

Next show_question(App& app) {
  app.state.saved_record_number = app.state.record_number;
  show_image(app, "DISPLAY.001");
  return load_question(app);
}

Next load_question(App& app) {
  SessionState& st = app.state;
  TextConsole& con = app.console;
  st.question = st.prev = app.files.record();
  move_record_counter(st);
  bool changing = in_change_mode(st.mode);
  if (!changing) draw_position_line(app);
  con.set_colour(15, 1);
  if (changing) con.print_at(3, 46, 15, 1, st.question.database_name);
  cut_kind_and_label(app);
  draw_fields(app);
  if (changing) return {Op::field_step, 1};
  return {Op::display_commands};
}

}  // namespace testbank
