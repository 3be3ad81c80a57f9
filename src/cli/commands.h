#pragma once
// The subcommands, one file each.
#include "cli/subcommand.h"

namespace testbank {

Subcommand list_command();
Subcommand export_command();
Subcommand import_command();
Subcommand print_command();
Subcommand show_command();
Subcommand check_command();
Subcommand delete_command();
Subcommand rename_command();
Subcommand grade_command();

}  // namespace testbank
