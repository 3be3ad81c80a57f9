// Placeholder until the entry form exists: main-menu key 1 beeps.
#include "entry/entry_ops.h"

namespace testbank {

Next open_entry_form(App& app) {
  app.console.beep();
  return {Op::show_main_menu};
}
Next field_step(App& app, int) { return open_entry_form(app); }
Next save_prompt(App& app) { return open_entry_form(app); }
Next store_question(App& app) { return open_entry_form(app); }

}  // namespace testbank
