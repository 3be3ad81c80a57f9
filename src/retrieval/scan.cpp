// The retrieval scan: reads TESTS.REC record by record from record_number
// until a record of the search key's name, or an empty record, decides what
// comes next. Every move through the retrieved questions comes back here.
#include "retrieval/key_text.h"
#include "retrieval/question_display.h"
#include "retrieval/retrieval_ops.h"
#include "retrieval/scan_bounds.h"
#include "session/steps.h"

namespace testbank {

namespace {

std::string record_name(const App& app) {
  const RecordBytes& area = app.files.record_area();
  return std::string(area.data(), kSearchKeyLength);
}

// A forward move by name: every record that is not empty and of another
// name goes on to the next record (no all-records retrieval renames the key,
// no move to the previous question steps back).
bool passes_over_other_names(const SessionState& st) {
  const RetrievalState& r = st.retrieval;
  return !r.all_records && r.search_key != kAllRecordsKey && !moves_previous(st.display_key);
}

Next not_found(App& app) {
  app.console.beep();
  app.console.print_at({10, 16}, kAlertColour,
                       " THIS DATA BASE NAME COULD NOT BE FOUND IN THE FILE ");
  app.console.pause(3);
  return {Op::start_retrieval};
}

// The run stops where the scan stands; the screen keeps the last question.
Next end_print_all_run(SessionState& st) {
  set_mode(st, Mode::none);
  return {Op::display_commands};
}

Next scan(App& app, bool at_loop_top) {
  SessionState& st = app.state;
  RetrievalState& r = st.retrieval;
  // Set once a move has found nothing and gone back to the question on
  // display: that record is then shown whatever it holds, so the way back
  // can never turn into another search.
  bool back_to_shown = false;
  auto go_back_to_shown = [&] {
    r.record_number = r.saved_record_number;
    back_to_shown = true;
  };
  ScanReads reads(app.files);  // the blocks read ahead, kept while TESTS.REC is unchanged
  for (;;) {
    if (at_loop_top && r.search_key == kAllRecordsKey) r.all_records = true;
    at_loop_top = false;
    run_step(app, [&] { reads.read_question(r.record_number); });
    const bool empty = app.files.is_empty_record();
    const std::string name = record_name(app);
    if (!empty && name != r.search_key && r.all_records) r.search_key = name;

    if (name == r.search_key || back_to_shown) return show_question(app);
    if (empty && st.mode == Mode::print_all) return end_print_all_run(st);
    if (empty && moves_next(st.display_key)) {  // no next question: the one shown again
      go_back_to_shown();
      app.console.beep();
      st.record_counter -= 1;  // the display adds it back
    } else if (empty && r.saved_record_number == 0) {
      return not_found(app);
    } else if (moves_previous(st.display_key) && r.record_number == 1) {  // no previous question
      app.console.beep();
      go_back_to_shown();
    } else if (moves_previous(st.display_key)) {
      r.record_number -= 1;
    } else if (r.record_number >= kLastRetrievalRecord) {
      r.record_number = kPastScanBound;
      if (st.mode == Mode::print_all) return end_print_all_run(st);
      return show_question(app);  // with the record area as last read
    } else {
      r.record_number += 1;
      at_loop_top = true;
      // Records of other names only ever lead here again: pass over them
      // in the blocks read ahead, up to the next one that matters.
      if (passes_over_other_names(st))
        r.record_number = reads.next_empty_or_named(r.record_number, kLastRetrievalRecord, r.search_key);
    }
  }
}

}  // namespace

Next scan_top(App& app) { return scan(app, true); }
Next scan_resume(App& app) { return scan(app, false); }

}  // namespace testbank
