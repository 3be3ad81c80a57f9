/*
 * Turns a destination text into a port for a file or a spooler command. Only the form of the text
 * is checked: a malformed command throws here, before any job is opened.
 */
#include <optional>
#include <stdexcept>

#include "console/printer/printer_ports.h"
#include "console/printer/shell_words.h"

namespace testbank {

std::unique_ptr<PrinterPort> make_printer_port(const std::string& destination,
                                               const std::filesystem::path& dir) {
  if (destination.empty()) return make_file_port(dir / "PRINTER.TXT");
  if (destination[0] != '|') return make_file_port(destination);
  std::optional<std::vector<std::string>> argv = split_shell_words(destination.substr(1));
  if (!argv)
    throw std::invalid_argument("printer destination '" + destination +
                                "': a quote is left open or it ends in a lone backslash");
  // No words after the bar leaves no argv[0] for the spooler to run.
  if (argv->empty())
    throw std::invalid_argument("printer destination '" + destination + "' names no spooler command");
  return make_spooler_port(std::move(*argv));
}

}  // namespace testbank
