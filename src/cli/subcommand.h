#pragma once
// The subcommands of the program (testbank list, export, import, ...): each
// one a name, a one-line summary for `testbank --help`, its own help text and
// the function that runs it. Exit statuses are the same for all of them.
#include <iosfwd>
#include <string>
#include <vector>

namespace testbank {

inline constexpr int kExitOk = 0;        // every question handled
inline constexpr int kExitFailure = 1;   // a file, the lock or the disk failed
inline constexpr int kExitUsage = 2;     // the command line was wrong
inline constexpr int kExitPartial = 3;   // some questions refused or skipped

// What a subcommand is given: its arguments (after its name) and the streams.
struct CommandContext {
  std::vector<std::string> args;
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

struct Subcommand {
  const char* name;
  const char* summary;  // one line, for the list in `testbank --help`
  const char* help;     // the full text of `testbank help NAME`
  int (*run)(CommandContext&);
};

// Every subcommand, in the order `testbank --help` lists them.
const std::vector<Subcommand>& subcommands();
const Subcommand* find_subcommand(const std::string& name);

}  // namespace testbank
