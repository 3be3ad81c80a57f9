/*
 * Runs the program as a chain of operations: each returns the next operation with its argument,
 * and the loop feeds that back to run_op until Op::ended, whose argument becomes the exit status.
 * Code deep inside an operation can cut it short by throwing Leave, which carries the next step. A
 * RuntimeFailure is not caught here and ends the loop.
 */
#include "app/dispatcher.h"

#include "entry/entry_ops.h"
#include "printing/printing_ops.h"
#include "retrieval/retrieval_ops.h"
#include "menu/menu_ops.h"
#include "session/steps.h"

namespace testbank {

Next run_op(App& app, Next next) {
  switch (next.op) {
    case Op::start_up: return start_up(app);
    case Op::show_main_menu: return show_main_menu(app);
    case Op::exit_program: return exit_program(app);
    case Op::ended: return next;
    case Op::open_entry_form: return open_entry_form(app);
    case Op::field_step: return field_step(app, next.arg);
    case Op::save_prompt: return save_prompt(app);
    case Op::store_question: return store_question(app);
    case Op::show_help: return show_help(app);
    case Op::start_retrieval: return start_retrieval(app);
    case Op::scan_resume: return scan_resume(app);
    case Op::scan_top: return scan_top(app);
    case Op::display_commands: return display_commands(app);
    case Op::begin_change_mode: return begin_change_mode(app);
    case Op::print_question: return print_question(app);
    case Op::end_page: return end_page(app);
  }
  // Reached only when op holds a value outside the cases above; the program then ends with status
  // 1.
  return {Op::ended, 1};
}

int run_dispatcher(App& app, Next next) {
  try {
    while (next.op != Op::ended) {
      try {
        next = run_op(app, next);
      } catch (const Leave& leave) {
        // Caught inside the loop, so a Leave replaces only the current operation's result and the
        // run goes on.
        next = leave.next;
      }
    }
    return next.arg;
  } catch (const BreakRequested&) {
    // The job is handed over as at any exit: one that fails gets the
    // recovery while it is in force.
    app.files.close_all_files();
    close_printer(app);
    return kBreakStatus;
  }
}

void write_failure_report(App& app, const RuntimeFailure& failure) {
  Screen& s = app.console.screen();
  if (s.cursor_col() != 1) s.end_line();
  app.console.print_text(failure.report());
  if (!failure.cause.empty()) app.console.print_text(failure.cause);  // on the next line
}

}  // namespace testbank
