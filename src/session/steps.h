#pragma once
// Steps that can fail at run time, and the one failure handler: while
// printer fault recovery is in force a failed step shows " CHECK PRINTER ",
// waits for a key and is done again from its beginning.
#include <string>
#include <utility>

#include "base/runtime_failure.h"
#include "session/app.h"

namespace testbank {

// Shows the message, waits for a key, erases it. Rethrows the failure when
// the key is Esc: the way out of a failure that no key can mend.
void printer_fault_recovery(App& app, const RuntimeFailure& failure);

// Puts printer fault recovery in force until the next reset_session.
inline void install_printer_recovery(App& app) { app.state.printer_recovery_in_force = true; }

template <class Step>
void run_step(App& app, Step&& step) {
  for (;;) {
    try {
      step();
      return;
    } catch (const RuntimeFailure& failure) {
      if (!app.state.printer_recovery_in_force) throw;
      printer_fault_recovery(app, failure);
    }
  }
}

// show_screen_image of the named image file, as a recoverable step.
void show_image(App& app, const std::string& name);
// printer_line as a recoverable step.
void print_line(App& app, const std::vector<PrintItem>& items = {});
// The end of a printed page, as a recoverable step.
void end_printed_page(App& app);
// Ends the printer's job (a spooler's job is handed over), as a recoverable
// step.
void close_printer(App& app);

// Empties the session state, closes every file and the printer and takes
// printer fault recovery away.
void reset_session(App& app);

}  // namespace testbank
