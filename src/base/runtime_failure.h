#pragma once
// A run-time failure: a screen image, a file or the printer could not do
// what was asked. It names its cause ("File not found", "Device timeout")
// and where in the system it happened.
#include <stdexcept>
#include <string>

namespace testbank {

struct RuntimeFailure : std::runtime_error {
  RuntimeFailure(std::string message, std::string where)
      : std::runtime_error(message), message(std::move(message)), where(std::move(where)) {}
  std::string message;
  std::string where;
  // What failed, named with the system's reason when there is one ("cannot
  // write x.pdf: No such file or directory"); "" when the report says all.
  std::string cause;
  // "Bad file mode in show_screen_image KORVAST.MEN"
  std::string report() const { return message + " in " + where; }
};

// The failure with its cause attached.
template <class Failure>
Failure because(Failure failure, std::string cause) {
  failure.cause = std::move(cause);
  return failure;
}

// The report for stderr: one line per part, each after `who`
// ("testbank: ").
std::string report_lines(const RuntimeFailure& failure, const std::string& who);

// "what: the system's words for err" ("cannot open lp0: Permission denied").
std::string cause_of(const std::string& what, int err);

// The message for a failed open, read or write, by its errno cause.
std::string file_error_message(int err);

}  // namespace testbank
