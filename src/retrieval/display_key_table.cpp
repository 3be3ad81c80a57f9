// The key table of the display screen: what each key does, first row that
// holds.
#include "retrieval/display_key_table.h"

#include "retrieval/display_notices.h"
#include "retrieval/key_text.h"
#include "retrieval/scan_bounds.h"

namespace testbank {

namespace {

Next start_print_all(SessionState& st) {
  st.retrieval.record_number = 1;
  st.record_counter = 0;
  st.retrieval.print_all_state = PrintAllState::begun;
  set_mode(st, Mode::print_all);
  return {Op::scan_resume};
}

Next start_print_mode(App& app) {
  app.state.retrieval.print_mode = PrintMode::on;
  set_mode(app.state, Mode::print_shown);
  show_print_mode_line(app);
  return {Op::print_question};
}

Next number_the_page(App& app, void (*announce)(App&)) {
  announce(app);
  set_mode(app.state, Mode::number_page);
  return {Op::end_page};
}

// The help pages come back through the scan at record_number. After a
// print-all run that names the empty record which ended it, so the scan is
// sent to the question on display instead.
Next ask_for_help(RetrievalState& r) {
  r.record_number = r.saved_record_number;
  return {Op::show_help};
}

Next move_next(RetrievalState& r) {
  if (r.record_number < kPastScanBound) r.record_number += 1;
  return {Op::scan_resume};
}

}  // namespace

std::optional<Next> act_on_display_key(App& app, const std::string& k) {
  SessionState& st = app.state;
  RetrievalState& r = st.retrieval;
  if (k == "#" && r.print_mode == PrintMode::none) return number_the_page(app, number_page_after_print_all);
  if (k == "#" && r.print_mode == PrintMode::on) return number_the_page(app, number_page_in_print_mode);
  if (is_letter_key(k, 'h')) return ask_for_help(r);
  if (is_letter_key(k, 'a') && r.all_records) {
    app.console.beep();
    set_mode(st, Mode::none);
    return std::nullopt;
  }
  if (is_letter_key(k, 'n')) {
    set_mode(st, Mode::none);
    return Next{Op::start_retrieval};
  }
  if (is_letter_key(k, 'a')) return start_print_all(st);
  if (is_letter_key(k, 'q')) return Next{Op::exit_program};
  if (is_letter_key(k, 'm')) return Next{Op::show_main_menu};
  if (is_letter_key(k, 'p')) return start_print_mode(app);
  if (is_letter_key(k, 'c')) return Next{Op::begin_change_mode};
  if (moves_next(k)) return move_next(r);
  if (moves_previous(k) && r.record_number == 1) {
    app.console.beep();  // record 1 is read and shown again
    return Next{Op::scan_resume};
  }
  if (moves_previous(k)) {
    r.record_number -= 1;
    return Next{Op::scan_resume};
  }
  app.console.beep();
  return std::nullopt;
}

}  // namespace testbank
