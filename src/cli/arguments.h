#pragma once
// The options and words of a subcommand's arguments, read by CLI11. Options
// are --name VALUE or --name=VALUE (the value may be empty or begin with a
// dash), or flags; "--" ends the options; "-" is a word (standard input or
// output).
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace CLI {
class App;
}

namespace testbank {

// A wrong command line: the subcommand says why and exits with status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ParsedArgs {
  std::vector<std::pair<std::string, std::string>> options;  // in the order given
  std::vector<std::string> words;

  bool has(const std::string& name) const;
  // The values of every use of an option.
  std::vector<std::string> all(const std::string& name) const;
  // The value of an option given at most once; "" when not given.
  std::string value(const std::string& name) const;
};

// Throws UsageError for an unknown option or an option without its value.
ParsedArgs parse_arguments(const std::vector<std::string>& args,
                           std::initializer_list<const char*> value_options,
                           std::initializer_list<const char*> flags = {});

// For a command that builds its own CLI::App: value options added with
// add_values, flags with add_flag; the words (what is not an option) go to
// `words`. Throws UsageError in the words parse_arguments uses.
void parse_command(CLI::App& app, const std::vector<std::string>& args, std::vector<std::string>& words);
// --name VALUE, as often as it is given, each value in `values`.
void add_values(CLI::App& app, const std::string& name, std::vector<std::string>& values);

}  // namespace testbank
