#include "session/steps.h"

#include "console/keys.h"

namespace testbank {

void printer_fault_recovery(App& app, const RuntimeFailure& failure) {
  TextConsole& con = app.console;
  con.beep();
  con.print_at({1, 1}, kAlertColour, " CHECK PRINTER ");
  std::string k = con.wait_any_key();
  con.print_at({1, 1}, kCounterColour, std::string(16, ' '));
  if (k == key::esc) throw failure;
}

void show_image(App& app, const std::string& name) {
  run_step(app, [&] { app.images.show(app.console.screen(), name); });
}

// The screen keeps up with the printing: each question shows as it is
// printed, even when the printer is slow.
void print_line(App& app, const std::vector<PrintItem>& items) {
  app.console.keep_presented();
  run_step(app, [&] { app.printer.printer_line(items); });
}

void end_printed_page(App& app) {
  run_step(app, [&] { app.printer.end_page(); });
}

// A spooler job is handed over here; while recovery is in force a job that
// fails at its close is sent again after a key, like a failed line.
void close_printer(App& app) {
  app.console.keep_presented();
  run_step(app, [&] { app.printer.close(); });
}

void reset_session(App& app) {
  close_printer(app);
  app.state = SessionState{};
  app.files.close_all_files();
}

}  // namespace testbank
