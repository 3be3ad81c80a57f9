/*
 * Reads a subcommand's arguments through CLI11 and words each error as a UsageError. parse_command
 * cuts the arguments at "--", refuses flags with values, splits --name=VALUE in two and lets CLI11
 * parse the rest, then looks for unknown options among what was left over. parse_arguments builds
 * the CLI::App for simple commands and pairs each option with its value in the order given, which
 * ParsedArgs then searches by name.
 */
#include "cli/arguments.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <map>

namespace testbank {

namespace {

// A lone "-" is too short to count and stays a word.
bool is_option_like(const std::string& a) { return a.size() >= 2 && a[0] == '-'; }

std::string option_name(const std::string& a) { return a.substr(0, a.find('=')); }

bool is_value_option(const CLI::App& app, const std::string& name) {
  const CLI::Option* option = app.get_option_no_throw(name);
  // A flag expects no value, so its minimum is 0; an unknown name gives no option at all.
  return option && option->get_expected_min() > 0;
}

// --name=VALUE as two arguments, so that an empty VALUE is a value too.
std::vector<std::string> split_values(const CLI::App& app, const std::vector<std::string>& args) {
  std::vector<std::string> out;
  for (const std::string& a : args) {
    auto eq = a.find('=');
    // The cut is at the first "=", so --name=a=b gives "--name" and "a=b", and --name= gives
    // "--name" and "".
    if (a.rfind("--", 0) == 0 && eq != std::string::npos && is_value_option(app, a.substr(0, eq))) {
      out.push_back(a.substr(0, eq));
      out.push_back(a.substr(eq + 1));
    } else {
      out.push_back(a);
    }
  }
  return out;
}

// A flag given a value (--dry-run=yes) is not an option this command knows.
void refuse_flag_values(const CLI::App& app, const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a.rfind("--", 0) != 0 || a.find('=') == std::string::npos) continue;
    if (app.get_option_no_throw(option_name(a)) && !is_value_option(app, option_name(a)))
      throw UsageError("unknown option '" + a + "'");
  }
}

}  // namespace

void add_values(CLI::App& app, const std::string& name, std::vector<std::string>& values) {
  // Each use takes exactly one argument, so a word after the value is not swallowed, and take_all
  // keeps the values of repeated uses.
  app.add_option(name, values)->take_all()->allow_extra_args(false)->expected(1);
}

void parse_command(CLI::App& app, const std::vector<std::string>& args, std::vector<std::string>& words) {
  // Without CLI11's own help flag, --help is an unknown option unless the command adds it.
  app.set_help_flag();
  app.allow_extras();
  std::vector<std::string> positional;
  app.add_option("words", positional);
  // What follows "--" is words whatever it looks like; CLI11 sees only what
  // comes before it.
  auto end = std::find(args.begin(), args.end(), "--");
  std::vector<std::string> options(args.begin(), end);
  refuse_flag_values(app, options);
  std::vector<std::string> reversed = split_values(app, options);
  // CLI11 takes a vector of arguments last one first.
  std::reverse(reversed.begin(), reversed.end());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    std::string what = e.what();
    // The part of CLI11's message before its first colon serves as the option's name.
    throw UsageError(what.substr(0, what.find(':')) + " needs a value");
  }
  // An unknown option, or a word that looks like one (a negative number).
  std::vector<std::string> unknown = app.remaining();
  for (const std::string& w : positional)
    if (is_option_like(w)) unknown.push_back(w);
  // Going through the arguments as given makes the error name the first unknown one on the command
  // line.
  for (const std::string& a : options)
    if (std::find(unknown.begin(), unknown.end(), a) != unknown.end())
      throw UsageError("unknown option '" + a + "'");
  words = positional;
  if (end != args.end()) words.insert(words.end(), end + 1, args.end());
}

bool ParsedArgs::has(const std::string& name) const {
  return std::any_of(options.begin(), options.end(), [&](const auto& o) { return o.first == name; });
}

std::vector<std::string> ParsedArgs::all(const std::string& name) const {
  std::vector<std::string> values;
  for (const auto& [n, v] : options)
    if (n == name) values.push_back(v);
  return values;
}

std::string ParsedArgs::value(const std::string& name) const {
  auto values = all(name);
  // The check is made here and not while parsing, since all() allows repeats.
  if (values.size() > 1) throw UsageError(name + " is given more than once");
  return values.empty() ? std::string() : values.front();
}

ParsedArgs parse_arguments(const std::vector<std::string>& args,
                           std::initializer_list<const char*> value_options,
                           std::initializer_list<const char*> flags) {
  CLI::App app;
  std::map<std::string, std::vector<std::string>> values;
  // CLI11 keeps a reference to each vector; std::map leaves its entries in place as more names are
  // added.
  for (const char* name : value_options) add_values(app, name, values[name]);
  for (const char* name : flags) app.add_flag(name);
  ParsedArgs parsed;
  parse_command(app, args, parsed.words);
  // The options in the order given, each with its next value.
  std::map<std::string, std::size_t> used;
  for (const CLI::Option* option : app.parse_order()) {
    const std::string name = option->get_name();
    if (name == "words") continue;
    auto found = values.find(name);
    // The counter picks the next value for each use: --a 1 --b 2 --a 3 gives (a, 1), (b, 2), (a,
    // 3).
    parsed.options.emplace_back(name, found == values.end() ? "" : found->second[used[name]++]);
  }
  return parsed;
}

}  // namespace testbank
