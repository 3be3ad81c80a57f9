// A command's arguments as CLI11 reads them, in the conventions every
// command relies on: values after a space or '=', empty values, values that
// look like options, "--" and "-", and the words of a wrong command line.
#include <gtest/gtest.h>

#include "cli/arguments.h"

using namespace testbank;

namespace {

// Options come first and words after them, whatever their order on the command line. The brackets
// make an empty value visible.
std::string shown(const ParsedArgs& p) {
  std::string out;
  for (const auto& [name, value] : p.options) out += name + "=[" + value + "] ";
  for (const auto& w : p.words) out += "<" + w + "> ";
  return out;
}

// --name and --output take a value and --dry-run takes none. A refusal becomes text, so one table
// can hold both outcomes.
std::string parsed(const std::vector<std::string>& args) {
  try {
    return shown(parse_arguments(args, {"--name", "--output"}, {"--dry-run"}));
  } catch (const UsageError& e) {
    return std::string("error: ") + e.what();
  }
}

}  // namespace

TEST(CommandArguments, ReadAsEveryCommandExpects) {
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  // An option that needs a value takes the next argument even when it looks like an option, but
  // "--name=" is already complete and leaves "--dry-run" alone. After the first "--" everything is
  // a word, including a second "--".
  const std::vector<Case> cases = {
      {{"--name", "A", "--dry-run", "--name=B", "file"}, "--name=[A] --dry-run=[] --name=[B] <file> "},
      {{"--name="}, "--name=[] "},
      {{"--name=", "--dry-run"}, "--name=[] --dry-run=[] "},
      {{"--name", ""}, "--name=[] "},
      {{"--name", "--output"}, "--name=[--output] "},
      {{"--output", "-"}, "--output=[-] "},
      {{"-", "x"}, "<-> <x> "},
      {{"--", "--name", "-5"}, "<--name> <-5> "},
      {{"a", "--", "--"}, "<a> <--> "},
      {{"--name"}, "error: --name needs a value"},
      {{"--bogus"}, "error: unknown option '--bogus'"},
      {{"x", "--bogus=1"}, "error: unknown option '--bogus=1'"},
      {{"-q"}, "error: unknown option '-q'"},
      {{"-5"}, "error: unknown option '-5'"},
      {{"--dry-run=yes"}, "error: unknown option '--dry-run=yes'"},
      {{"--dry"}, "error: unknown option '--dry'"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += "'" + a + "' ";
    EXPECT_EQ(parsed(c.args), c.expected) << line;
  }
}

TEST(CommandArguments, AValueGivenTwiceIsRefusedOnlyWhereOneIsTaken) {
  // Parsing accepts both repeats. The refusal comes only when value() asks for a single one, while
  // all() returns them in the order given.
  ParsedArgs p = parse_arguments({"--name", "A", "--name", "B", "--output", "x", "--output", "y"},
                                 {"--name", "--output"});
  EXPECT_EQ(p.all("--name"), (std::vector<std::string>{"A", "B"}));
  EXPECT_THROW(p.value("--output"), UsageError);
}
