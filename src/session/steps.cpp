#include "session/steps.h"

#include "console/keys.h"

namespace testbank {

void printer_fault_recovery(App& app, const RuntimeFailure& failure) {
  TextConsole& con = app.console;
  con.beep();
  con.print_at({1, 1}, kAlertColour, " CHECK PRINTER ");
  std::string k = con.wait_any_key();
  con.print_at({1, 1}, kCounterColour, std::string(16, ' '));
  if (k == key::esc && !failure.printer_fault) throw failure;
}

void show_image(App& app, const std::string& name) {
  run_step(app, [&] { show_screen_image(app.console.screen(), app.images.find(name)); });
}

void print_line(App& app, const std::vector<PrintItem>& items) {
  run_step(app, [&] { app.printer.printer_line(items); });
}

void reset_session(App& app) {
  app.state = SessionState{};
  app.files.close_all_files();
  app.printer.close();
}

}  // namespace testbank
