// Change mode begins on the display screen with key C: the question on
// display is drawn on ALTER.000 and the entry form takes over. It goes back
// to the display only through the scan (scan_resume), after a store.
#include "entry/entry_form.h"
#include "entry/entry_ops.h"
#include "form/stored_question.h"
#include "session/steps.h"

namespace testbank {

Next begin_change_mode(App& app) {
  SessionState& st = app.state;
  // The record area need not hold the question on display: after a print-all
  // run it holds the empty record that ended the run. Read the shown record
  // again, so that an empty record is never loaded and stored over it.
  run_step(app, [&] { app.files.read_question(st.retrieval.saved_record_number); });
  if (app.files.is_empty_record()) {  // nothing stored there to change
    app.console.beep();
    set_mode(st, Mode::none);
    return {Op::display_commands};
  }
  begin_change(st);
  show_image(app, "ALTER.000");
  st.question = st.prev = app.files.record();
  if (st.record_counter == 0) st.record_counter = 1;
  app.console.set_colour(kValueColour);
  print_in(app, field_spec(field::database_name).input, kValueColour, st.question.database_name);
  draw_stored_question(app.console, st.question, st.prev);
  return step_of(field::database_name);
}

}  // namespace testbank
