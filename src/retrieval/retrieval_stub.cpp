// Placeholder until retrieval exists: main-menu key 2 beeps.
#include "retrieval/retrieval_ops.h"

namespace testbank {

Next start_retrieval(App& app) {
  app.console.beep();
  return {Op::show_main_menu};
}
Next scan_resume(App& app) { return start_retrieval(app); }
Next scan_top(App& app) { return start_retrieval(app); }
Next display_commands(App& app) { return start_retrieval(app); }
Next begin_change_mode(App& app) { return start_retrieval(app); }

}  // namespace testbank
