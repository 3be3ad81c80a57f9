#pragma once
// The options and words of a subcommand's arguments. Options are --name VALUE
// or --name=VALUE, or flags; "--" ends the options; "-" is a word (standard
// input or output).
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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

}  // namespace testbank
