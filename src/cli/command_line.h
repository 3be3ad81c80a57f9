#pragma once
// The command line in front of the interactive program, read by CLI11:
// `-C DIR` (work in DIR), the program's own options, `--help` with the list
// of subcommands, `help COMMAND`, and the subcommands themselves.
#include <optional>
#include <string>

namespace testbank {

struct ProgramOptions {
  std::string printer;      // --printer, else $TESTBANK_PRINTER; "" is PRINTER.TXT
  std::string paper;        // --paper: "a4", "letter", or "" for the system's
  bool soft_blink = false;  // --soft-blink, or $TESTBANK_BLINK=soft
};

// Runs a subcommand or a help request, or refuses a wrong command line, and
// returns the exit status. Returns nothing when the interactive program is
// to run, with its options in `options`.
std::optional<int> run_command_line(int argc, char** argv, const char* program_usage,
                                    ProgramOptions& options);

}  // namespace testbank
