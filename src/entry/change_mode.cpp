// Change mode begins on the display screen with key C: the question on
// display is drawn on ALTER.000 and the entry form takes over.
#include "entry/entry_ops.h"
#include "retrieval/question_display.h"
#include "session/steps.h"

namespace testbank {

Next begin_change_mode(App& app) {
  SessionState& st = app.state;
  // The record area need not hold the question on display: after a print-all
  // run it holds the empty record that ended the run. Read the shown record
  // again, so that an empty record is never loaded and stored over it.
  run_step(app, [&] { app.files.read_question(st.saved_record_number); });
  if (app.files.is_empty_record()) {  // nothing stored there to change
    app.console.beep();
    st.mode = "";
    return {Op::display_commands};
  }
  show_image(app, "ALTER.000");
  return load_question(app);
}

}  // namespace testbank
