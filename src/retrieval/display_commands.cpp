// The command loop of the display screen: one key at a time while a
// retrieved question is shown.
#include "retrieval/display_key_table.h"
#include "retrieval/display_notices.h"
#include "retrieval/retrieval_ops.h"

namespace testbank {

namespace {

bool completion_due(const App& app) {
  const SessionState& st = app.state;
  return st.retrieval.print_mode == PrintMode::page_numbered ||
         (st.retrieval.print_all_state == PrintAllState::page_numbered && app.files.is_empty_record() && display_idle(st));
}

}  // namespace

Next display_commands(App& app) {
  SessionState& st = app.state;
  for (;;) {
    if (st.mode == Mode::print_all) return {Op::print_question};  // each question of a print-all run
    if (st.retrieval.print_all_state == PrintAllState::begun) show_done_message(app);
    if (completion_due(app)) {
      show_completion_banner(app);
      continue;
    }
    const std::string key = app.console.poll_key();
    take_display_key(st, key);
    if (key.empty()) continue;
    if (std::optional<Next> next = act_on_display_key(app, key)) return *next;
  }
}

}  // namespace testbank
