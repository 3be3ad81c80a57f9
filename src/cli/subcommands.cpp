#include "cli/subcommand.h"

#include "cli/commands.h"

namespace testbank {

const std::vector<Subcommand>& subcommands() {
  // A new subcommand is one row here and one file that defines it.
  static const std::vector<Subcommand> table = {
      list_command(),
      show_command(),
      export_command(),
      import_command(),
      print_command(),
      delete_command(),
      rename_command(),
      check_command(),
      grade_command(),
  };
  return table;
}

const Subcommand* find_subcommand(const std::string& name) {
  for (const auto& c : subcommands())
    if (name == c.name) return &c;
  return nullptr;
}

}  // namespace testbank
