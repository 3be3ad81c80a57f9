#include "cli/command_line.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "cli/arguments.h"
#include "cli/subcommand.h"
#include "base/runtime_failure.h"
#include "store/undo_journal.h"

namespace testbank {

namespace {

void print_overview(std::ostream& out, const char* program_usage) {
  out << program_usage << "\nCommands, on TESTS.REC of the working directory:\n";
  for (const auto& c : subcommands()) {
    std::string name = c.name;
    name.resize(10, ' ');
    out << "  " << name << c.summary << "\n";
  }
  out << "\n  -C DIR    before the command: work in DIR instead of the working directory.\n"
         "\nRun 'testbank help COMMAND' (or 'testbank COMMAND --help') for its options.\n"
         "Exit status of a command: 0 done, 1 failure, 2 usage error, 3 some questions\n"
         "refused or skipped.\n";
}

bool wants_help(const std::vector<std::string>& args) {
  for (const auto& a : args) {
    if (a == "--") return false;
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

int run_subcommand(const Subcommand& command, std::vector<std::string> args) {
  if (wants_help(args)) {
    std::cout << command.help;
    return kExitOk;
  }
  CommandContext context{std::move(args), std::cin, std::cout, std::cerr};
  const std::string who = std::string("testbank ") + command.name + ": ";
  set_store_notice_sink([](const std::string& notice) { std::cerr << "testbank: " << notice << "\n"; });
  try {
    return command.run(context);
  } catch (const UsageError& e) {
    std::cerr << who << e.what() << "\n" << std::string(command.help).substr(0, std::string(command.help).find('\n') + 1);
    return kExitUsage;
  } catch (const RuntimeFailure& f) {
    std::cerr << report_lines(f, who);
    return kExitFailure;
  } catch (const std::exception& e) {
    std::cerr << who << e.what() << "\n";
    return kExitFailure;
  }
}

int run_help(const std::vector<std::string>& args, const char* program_usage) {
  if (args.empty()) {
    print_overview(std::cout, program_usage);
    return kExitOk;
  }
  const Subcommand* command = find_subcommand(args[0]);
  if (!command) {
    std::cerr << "testbank help: no command '" << args[0] << "'\n";
    return kExitUsage;
  }
  std::cout << command->help;
  return kExitOk;
}

}  // namespace

std::optional<int> run_command_line(int& argc, char**& argv, const char* program_usage) {
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "-C") == 0; i += 2) {
    if (i + 1 == argc) {
      std::cerr << "testbank: -C needs a directory\n";
      return kExitUsage;
    }
    if (::chdir(argv[i + 1]) != 0) {
      std::cerr << "testbank: cannot work in " << argv[i + 1] << ": " << std::strerror(errno) << "\n";
      return kExitFailure;
    }
  }
  if (i < argc) {
    std::string word = argv[i];
    std::vector<std::string> rest(argv + i + 1, argv + argc);
    if (word == "--help" || word == "-h") return run_help({}, program_usage);
    if (word == "help") return run_help(rest, program_usage);
    if (const Subcommand* command = find_subcommand(word)) return run_subcommand(*command, rest);
    if (word.empty() || word[0] != '-') {
      std::cerr << "testbank: no command '" << word << "' (see testbank --help)\n";
      return kExitUsage;
    }
  }
  // The interactive program: its own arguments follow the -C options.
  argv[i - 1] = argv[0];
  argv += i - 1;
  argc -= i - 1;
  return std::nullopt;
}

}  // namespace testbank
