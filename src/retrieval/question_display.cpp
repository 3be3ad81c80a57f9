/*
 * Shows the record the scan has just read: its number is saved, the screen image drawn, the record
 * area decoded and the fields drawn over the image, then the display commands take over.
 */
#include "retrieval/question_display.h"

#include "form/stored_question.h"
#include "retrieval/key_text.h"
#include "session/steps.h"

namespace testbank {

namespace {

// A step back from 1 gives 0, which becomes 1 again. With no next question the scan has already
// taken 1 off, so 5 arrives as 4 and returns to 5.
void move_record_counter(SessionState& st) {
  if (st.mode == Mode::print_all || moves_next(st.display_key)) st.record_counter += 1;
  if (moves_previous(st.display_key)) st.record_counter -= 1;
  if (st.record_counter == 0) st.record_counter = 1;
}

// Row 2: the position counter and the name the retrieval is for.
void draw_position_line(App& app) {
  TextConsole& con = app.console;
  const SessionState& st = app.state;
  con.locate(2, 30);
  con.set_colour(kCounterColour);
  con.print_number(st.record_counter);
  con.set_colour(kCounterColour);
  con.locate(2, 44);
  if (st.retrieval.all_records) {
    con.print_text("FOR ALL RECORDS");
  } else {
    con.print_text("FOR ", true);
    con.print_text(st.question.database_name);
  }
}

}  // namespace

Next show_question(App& app) {
  // The scan goes back to this number when a move finds nothing; 0 makes it report the name as not
  // found.
  app.state.retrieval.saved_record_number = app.state.retrieval.record_number;
  show_image(app, "DISPLAY.001");
  return load_question(app);
}

Next load_question(App& app) {
  SessionState& st = app.state;
  decode_record(app.files.record_area(), st.question);  // into the strings already there: one a question shown
  st.prev = st.question;
  move_record_counter(st);
  draw_position_line(app);
  app.console.set_colour(kValueColour);
  draw_stored_question(app.console, st.question, st.prev);
  return {Op::display_commands};
}

}  // namespace testbank
