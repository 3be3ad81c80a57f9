/*
 * Shows five pictures in order, beeping after the first four, then sounds a tone and waits for a
 * key before the main menu.
 */
#include "menu/menu_ops.h"
#include "session/steps.h"

namespace testbank {

Next start_up(App& app) {
  TextConsole& con = app.console;
  con.clear_screen();
  con.caps_lock_on();
  for (const char* name : {"ADVER.001", "ADVER.002", "ADVER.003", "ADVER.004"}) {
    show_image(app, name);
    con.beep();
  }
  show_image(app, "ADVER.005");
  con.tone(2500, 2);
  con.wait_any_key();
  return {Op::show_main_menu};
}

}  // namespace testbank
