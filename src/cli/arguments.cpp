#include "cli/arguments.h"

#include <algorithm>
#include <cstring>

namespace testbank {

namespace {

bool listed(std::initializer_list<const char*> names, const std::string& name) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

}  // namespace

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
  if (values.size() > 1) throw UsageError(name + " is given more than once");
  return values.empty() ? std::string() : values.front();
}

ParsedArgs parse_arguments(const std::vector<std::string>& args,
                           std::initializer_list<const char*> value_options,
                           std::initializer_list<const char*> flags) {
  ParsedArgs parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      parsed.words.insert(parsed.words.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    }
    if (a.size() < 2 || a[0] != '-') {
      parsed.words.push_back(a);
      continue;
    }
    auto eq = a.find('=');
    std::string name = a.substr(0, eq);
    if (listed(flags, name) && eq == std::string::npos) {
      parsed.options.emplace_back(name, "");
    } else if (listed(value_options, name)) {
      if (eq != std::string::npos) {
        parsed.options.emplace_back(name, a.substr(eq + 1));
      } else if (i + 1 < args.size()) {
        parsed.options.emplace_back(name, args[++i]);
      } else {
        throw UsageError(name + " needs a value");
      }
    } else {
      throw UsageError("unknown option '" + a + "'");
    }
  }
  return parsed;
}

}  // namespace testbank
