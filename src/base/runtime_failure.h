#pragma once
// A run-time failure: a screen image, a file or the printer could not do
// what was asked. It names its cause ("File not found", "Device timeout")
// and where in the system it happened.
#include <stdexcept>
#include <string>

namespace testbank {

struct RuntimeFailure : std::runtime_error {
  RuntimeFailure(std::string message, std::string where, bool printer_fault = false)
      : std::runtime_error(message), message(std::move(message)), where(std::move(where)),
        printer_fault(printer_fault) {}
  std::string message;
  std::string where;
  bool printer_fault;
  // "Bad file mode in show_screen_image KORVAST.MEN"
  std::string report() const { return message + " in " + where; }
};

// The message for a failed open, read or write, by its errno cause.
std::string file_error_message(int err);

}  // namespace testbank
