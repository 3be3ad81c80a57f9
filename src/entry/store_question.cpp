// Storing the question on the form: a new question goes into the first free
// record of TESTS.REC and the form is cleared for the next one; a changed
// question goes back into the record it came from.
#include "entry/entry_form.h"
#include "entry/entry_ops.h"
#include "session/steps.h"

namespace testbank {

namespace {

void print_banners(App& app, const std::string& line10, const std::string& line11, Colour c) {
  print_in(app, {10, 24}, c, line10);
  print_in(app, {11, 24}, c, line11);
}

// Records 1-9999 all hold questions: nothing is stored, the question stays
// on the form as it is, and the save prompt asks again.
Next report_file_full(App& app) {
  print_in(app, {11, 24}, kAlertColour, " FILE FULL ");
  app.console.pause(2);
  print_in(app, {10, 24}, kValueColour, std::string(10, ' '));
  print_in(app, {11, 24}, kValueColour, std::string(11, ' '));
  app.files.close_all_files();
  return {Op::save_prompt};
}

// The form again, with the name, the kind and the DATA line kept.
Next clear_for_next_question(App& app) {
  SessionState& st = app.state;
  app.files.close_all_files();
  for (int f = field::line1; f <= kLastField; ++f) {
    st.question.field(f).clear();
    st.prev.field(f).clear();
  }
  show_image(app, "TESTFILL.000");
  using namespace field;
  print_in(app, field_spec(database_name).input, kValueColour, std::string(kSearchKeyLength, ' '));
  print_in(app, field_spec(database_name).input, kValueColour, st.question.database_name);
  print_in(app, field_spec(question_type).erase_at, kValueColour, "   ");
  print_in(app, field_spec(question_type).input, kValueColour, st.question.question_type);
  print_in(app, field_spec(data_line).input, kValueColour, std::string(72, ' '));
  print_in(app, field_spec(data_line).input, kValueColour, st.question.data_line);
  return step_of(field::line1);
}

Next store_new(App& app) {
  SessionState& st = app.state;
  int n = 0;
  run_step(app, [&] {
    app.files.close_all_files();
    app.files.open_question_file();
    n = app.files.store_new_question(st.question);
  });
  if (n == 0) return report_file_full(app);
  st.retrieval.record_number = n;
  st.record_counter += 1;
  print_banners(app, "   DATA   ", "  SAVED   ", kSavedColour);
  app.console.pause(1);
  return clear_for_next_question(app);
}

// Change mode's one way back into retrieval: the scan resumes at the record
// on display, under the name it has now, and shows it with its new contents.
Next resume_display(SessionState& st) {
  RetrievalState& r = st.retrieval;
  r.search_key = fit_width(st.question.database_name, kSearchKeyLength);
  r.record_number = r.saved_record_number;
  return {Op::scan_resume};
}

// Back into the record on the display screen, through the file retrieval
// keeps open.
Next store_change(App& app) {
  SessionState& st = app.state;
  const int shown = st.retrieval.saved_record_number;
  int stored = 0;
  run_step(app, [&] { stored = app.files.store_changed_question(shown, st.question); });
  if (stored == 0) return report_file_full(app);
  // Another program moved the question meanwhile: the display resumes where it went.
  st.retrieval.saved_record_number = stored;
  print_banners(app, "   DATA   ", "  SAVED   ", kSavedColour);
  app.console.pause(1);
  set_mode(st, Mode::none);
  st.prev.database_name = st.question.database_name;
  return resume_display(st);
}

}  // namespace

Next store_question(App& app) {
  print_banners(app, "  SAVING  ", "   DATA   ", kAlertColour);
  app.console.pause(1);
  return in_change_mode(app.state) ? store_change(app) : store_new(app);
}

}  // namespace testbank
