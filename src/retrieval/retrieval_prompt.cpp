// The data base name prompt on RETRIEVE.001, which begins every retrieval.
#include "retrieval/key_text.h"
#include "retrieval/retrieval_ops.h"
#include "retrieval/new_test_dialog.h"
#include "session/steps.h"

namespace testbank {

namespace {

// Reads the name until one is typed; Q and M leave for good.
void read_typed_name(App& app) {
  TextConsole& con = app.console;
  SessionState& st = app.state;
  for (;;) {
    st.retrieval.all_records = false;
    st.retrieval.saved_record_number = 0;
    show_image(app, "RETRIEVE.001");
    con.set_colour(kDialogColour);
    con.locate(15, 35);
    st.retrieval.typed_name = con.line_input();  // any length; the search key cuts it to 10
    if (is_letter_key(st.retrieval.typed_name, 'q')) throw Leave{{Op::exit_program}};
    if (is_letter_key(st.retrieval.typed_name, 'm')) throw Leave{{Op::show_main_menu}};
    if (!st.retrieval.typed_name.empty()) return;
    con.beep();
  }
}

}  // namespace

Next start_retrieval(App& app) {
  RetrievalState& r = app.state.retrieval;
  read_typed_name(app);
  run_test_setup(app);
  app.files.close_all_files();
  run_step(app, [&] { r.search_key = app.files.pad_search_key(r.typed_name); });
  run_step(app, [&] { app.files.open_question_file(); });
  r.record_number = 1;
  return {Op::scan_top};
}

}  // namespace testbank
