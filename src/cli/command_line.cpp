/*
 * Decides whether the program was started for a command or for its screens. The options before the
 * command are read first, then the directory is changed, then help or version is answered, and
 * only then is a command looked up and run. A result with a value is an exit status and ends the
 * program; no value means that no command was given and the options are filled in for the caller.
 * Errors in the leading options travel as a thrown TopLevelError, while errors inside a command
 * are turned into exit statuses where it is run.
 */
#include "cli/command_line.h"

#include <unistd.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/subcommand.h"
#include "base/runtime_failure.h"
#include "store/undo_journal.h"
#include "printer/paper_size.h"

namespace testbank {

namespace {

void print_overview(std::ostream& out, const char* program_usage) {
  out << program_usage << "\nCommands, on TESTS.REC of the working directory:\n";
  for (const auto& c : subcommands()) {
    std::string name = c.name;
    // Pads the name to a column of 10; a longer name would be cut here.
    name.resize(10, ' ');
    out << "  " << name << c.summary << "\n";
  }
  out << "\n  -C DIR    before the command: work in DIR instead of the working directory.\n"
         "\nRun 'testbank help COMMAND' (or 'testbank COMMAND --help') for its options.\n"
         "Exit status of a command: 0 done, 1 failure, 2 usage error, 3 some questions\n"
         "refused or skipped.\n";
}

// Looks at the raw arguments before the command parses them, so help wins over wrong arguments
// next to it, and check --repair --help repairs nothing. After -- the words are plain arguments
// and no longer ask for help.
bool wants_help(const std::vector<std::string>& args) {
  for (const auto& a : args) {
    if (a == "--") return false;
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

// Runs one command and maps what it throws to an exit status. Handlers are tried in order, so the
// general one has to stay last, or it would take usage errors and give them the status of a
// failure.
int run_subcommand(const Subcommand& command, std::vector<std::string> args) {
  if (wants_help(args)) {
    std::cout << command.help;
    return kExitOk;
  }
  CommandContext context{std::move(args), std::cin, std::cout, std::cerr};
  const std::string who = std::string("testbank ") + command.name + ": ";
  // Set before the command runs, so that notices from the store go to standard error and stay out
  // of the command's own output.
  set_store_notice_sink([](const std::string& notice) { std::cerr << "testbank: " << notice << "\n"; });
  try {
    return command.run(context);
  } catch (const UsageError& e) {
    // Shows only the first line of the help, its newline included. For a text without a newline,
    // npos + 1 wraps to 0 and nothing is added.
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

// Only the first word is looked up; further words are ignored.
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

// What the program's options read from the command line.
struct TopLevel {
  std::vector<std::string> dirs;  // -C, in the order given
  std::string printer;
  std::string paper;
  bool soft_blink = false;
  bool program_option = false;  // --printer, --paper or --soft-blink given
  std::string request;          // "--help" or "--version", the first given
  std::vector<std::string> rest;  // an unknown option, or the command and its arguments
};

// A wrong command line before the command: the message, and whether the
// usage follows it.
struct TopLevelError {
  std::string message;
  bool with_usage;
};

bool takes_value(const std::string& a) { return a == "-C" || a == "--printer" || a == "--paper"; }

// The arguments before the command, --printer=DEST and --paper=SIZE as two
// each (so that an empty value is a value), then the rest as they are, in
// the reverse order that CLI11 reads. A flag given a value is refused.
std::vector<std::string> top_level_arguments(int argc, char** argv) {
  std::vector<std::string> out;
  int i = 1;
  for (; i < argc; ++i) {
    std::string a = argv[i];
    // An empty argument or a lone - ends the options too, and is left for the caller to judge as
    // the command.
    if (a.size() < 2 || a[0] != '-') break;
    auto eq = a.find('=');
    std::string name = a.substr(0, eq);
    // Split at the first = only, so --printer=a=b becomes --printer and a=b.
    if (eq != std::string::npos && takes_value(name)) {
      out.push_back(name);
      out.push_back(a.substr(eq + 1));
      continue;
    }
    if (eq != std::string::npos && (name == "--soft-blink" || name == "--help" || name == "--version"))
      throw TopLevelError{"unknown argument '" + a + "'", true};
    out.push_back(a);
    // The value is taken along here, or the loop would stop at DIR in -C DIR and treat it as the
    // command. An option at the very end goes in without a value, which the parser then reports.
    if (takes_value(a) && i + 1 < argc) out.push_back(argv[++i]);
  }
  out.insert(out.end(), argv + i, argv + argc);
  std::reverse(out.begin(), out.end());
  return out;
}

TopLevel read_top_level(int argc, char** argv) {
  TopLevel top;
  CLI::App app;
  // Removes the parser's own help option, so that --help is merely recorded as a flag below and
  // can be answered after -C has taken effect.
  app.set_help_flag();
  // Reading stops at the command: what follows it is the command's.
  app.prefix_command();
  // Each -C takes exactly one value and repeats add up; without that limit it could swallow the
  // command after the directory.
  app.add_option("-C", top.dirs)->take_all()->allow_extra_args(false)->expected(1);
  app.add_option("--printer", top.printer)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_option("--paper", top.paper)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_flag("--soft-blink", top.soft_blink);
  app.add_flag("--help,-h");
  app.add_flag("--version");
  std::vector<std::string> args = top_level_arguments(argc, argv);
  try {
    // A missing value is a kind of parse error, so it is caught before the general case. The
    // option's name is the part of the message before the first colon, and what is neither -C nor
    // --printer is taken to be --paper.
    app.parse(args);
  } catch (const CLI::ArgumentMismatch& e) {
    std::string option = e.what();
    option = option.substr(0, option.find(':'));
    if (option == "-C") throw TopLevelError{"-C needs a directory", false};
    if (option == "--printer") throw TopLevelError{"--printer needs a destination", true};
    throw TopLevelError{"--paper needs a size (a4 or letter)", true};
  } catch (const CLI::ParseError& e) {
    throw TopLevelError{e.what(), true};
  }
  // Goes through the options in the order given, so --version --help asks for the version. The
  // name of -h is --help here.
  for (const CLI::Option* option : app.parse_order()) {
    const std::string name = option->get_name();
    if ((name == "--help" || name == "--version") && top.request.empty()) top.request = name;
  }
  // Counted before the environment is read, so a printer set there does not stand in the way of a
  // command. An empty --printer= still counts as given and keeps the environment from replacing
  // it.
  top.program_option = app.count("--printer") + app.count("--paper") + app.count("--soft-blink") > 0;
  if (!app.count("--printer"))
    if (const char* printer = std::getenv("TESTBANK_PRINTER")) top.printer = printer;
  if (!top.soft_blink)
    if (const char* blink = std::getenv("TESTBANK_BLINK")) top.soft_blink = std::strcmp(blink, "soft") == 0;
  top.rest = app.remaining();
  return top;
}

// Each directory is relative to the one before: -C a -C b ends in a/b. The first failure stops the
// walk, and the directories already entered stay in effect.
std::optional<int> work_in(const std::vector<std::string>& dirs) {
  for (const std::string& dir : dirs) {
    if (::chdir(dir.c_str()) != 0) {
      std::cerr << "testbank: cannot work in " << dir << ": " << std::strerror(errno) << "\n";
      return kExitFailure;
    }
  }
  return std::nullopt;
}

// Needs at least one word. help is tested before the table of commands, so a command of that name
// would never be reached.
int run_command(const std::vector<std::string>& words, const char* program_usage) {
  const std::string& word = words.front();
  std::vector<std::string> rest(words.begin() + 1, words.end());
  if (word == "help") return run_help(rest, program_usage);
  if (const Subcommand* command = find_subcommand(word)) return run_subcommand(*command, rest);
  std::cerr << "testbank: no command '" << word << "' (see testbank --help)\n";
  return kExitUsage;
}

}  // namespace

std::optional<int> run_command_line(int argc, char** argv, const char* program_usage,
                                    ProgramOptions& options) {
  TopLevel top;
  try {
    top = read_top_level(argc, argv);
  } catch (const TopLevelError& e) {
    std::cerr << "testbank: " << e.message << "\n";
    if (e.with_usage) std::cerr << program_usage;
    return kExitUsage;
  }
  // Comes before help and version, so a directory that cannot be entered fails even those.
  if (auto failed = work_in(top.dirs)) return failed;
  if (top.request == "--help") return run_help({}, program_usage);
  if (top.request == "--version") {
    std::cout << "testbank " << TESTBANK_VERSION << "\n";
    return kExitOk;
  }
  if (!top.rest.empty()) {
    const std::string& word = top.rest.front();
    // The program's own options belong to the screens: with --paper a4 check, the word check is
    // refused as an unknown argument. An empty word passes as a command and is then not found.
    if (!top.program_option && (word.empty() || word[0] != '-')) return run_command(top.rest, program_usage);
    std::cerr << "testbank: unknown argument '" << word << "'\n" << program_usage;
    return kExitUsage;
  }
  // An empty size is accepted and passed on as it is; only a name that is given must be known.
  if (!top.paper.empty() && !paper_by_name(top.paper)) {
    std::cerr << "testbank: unknown paper size '" << top.paper << "' (a4 or letter)\n";
    return kExitUsage;
  }
  options = {top.printer, top.paper, top.soft_blink};
  return std::nullopt;
}

}  // namespace testbank
