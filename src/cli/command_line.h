#pragma once
// The command line in front of the interactive program: `-C DIR` (work in
// DIR), `--help` with the list of subcommands, `help COMMAND`, and the
// subcommands themselves.
#include <optional>

namespace testbank {

// Runs a subcommand or a help request and returns its exit status. Returns
// nothing when the interactive program is to run; argc and argv are then left
// holding its own arguments (the -C options taken out).
std::optional<int> run_command_line(int& argc, char**& argv, const char* program_usage);

}  // namespace testbank
