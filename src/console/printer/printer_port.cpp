#include <optional>

#include "console/printer/printer_ports.h"
#include "console/printer/shell_words.h"

namespace testbank {

namespace {

// A spooler command that cannot be split into words: every open fails.
class BadCommandPort : public PrinterPort {
 public:
  void open() override { throw RuntimeFailure("Device unavailable", "printer_line", true); }
  void write(std::string_view) override { open(); }
  void close() override {}
};

}  // namespace

std::unique_ptr<PrinterPort> make_printer_port(const std::string& destination,
                                               const std::filesystem::path& dir) {
  if (destination.empty()) return make_file_port(dir / "PRINTER.TXT");
  if (destination[0] != '|') return make_file_port(destination);
  std::optional<std::vector<std::string>> argv = split_shell_words(destination.substr(1));
  if (!argv || argv->empty()) return std::make_unique<BadCommandPort>();
  return make_spooler_port(std::move(*argv));
}

}  // namespace testbank
