#include "console/keys.h"
#include "menu/menu_ops.h"
#include "session/steps.h"

namespace testbank {

Next show_main_menu(App& app) {
  reset_session(app);
  show_image(app, "KORVAST.MEN");
  const std::string k = app.console.wait_any_key();
  if (is_letter_key(k, 'q')) return {Op::exit_program};
  if (k == "1") return {Op::open_entry_form};
  if (k == "2") return {Op::start_retrieval};
  if (k == "3") return {Op::exit_program};
  app.console.beep();
  return {Op::show_main_menu};
}

// The printer's job is ended first, over the screen the user left, so that
// a job that fails at its close gets its recovery where it can be seen.
Next exit_program(App& app) {
  close_printer(app);
  app.console.set_colour(kPlainColour);
  app.console.clear_screen();
  app.files.close_all_files();
  return {Op::ended, 0};
}

}  // namespace testbank
