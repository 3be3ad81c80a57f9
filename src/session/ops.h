#pragma once
// The screen operations the dispatcher runs. Each runs to its end and names
// the operation that comes next, so moving between screens never grows the
// stack.
namespace testbank {

enum class Op {
  start_up,
  show_main_menu,
  exit_program,
  ended,  // the program is over; Next::arg is the exit status
  // Entry.
  open_entry_form,
  field_step,  // Next::arg is the field number 1-12
  save_prompt,
  store_question,
  show_help,
  // Retrieval.
  start_retrieval,
  scan_resume,
  scan_top,  // the scan's loop top, which checks for the all-records key first
  display_commands,
  begin_change_mode,
  // Printing.
  print_question,
  end_page,
};

struct Next {
  Op op;
  int arg = 0;
  bool operator==(const Next&) const = default;
};

// Thrown by a dialog that leaves for good (the main menu, the end of the
// program) however deep it is; the dispatcher goes on with `next`.
struct Leave {
  Next next;
};

}  // namespace testbank
