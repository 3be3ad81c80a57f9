/*
 * Picks the port for a destination string by testing its form in a fixed order, the first match
 * winning. The empty string comes first, then the two prefixes, then the .pdf ending, then a plain
 * path; what is left starts with | and is split into a command. Forms that can't name a target
 * throw before a port is made.
 */
#include <cctype>
#include <optional>
#include <stdexcept>

#include "printer/ports.h"
#include "printer/shell_words.h"

namespace testbank {

namespace {

bool ends_in_pdf(const std::string& path) {
  if (path.size() < 4) return false;
  std::string end = path.substr(path.size() - 4);
  // The cast matters: tolower is undefined for a negative char, which a non-ASCII byte in a path
  // can be.
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".pdf";
}

bool starts_with(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// "cups:", "cups:QUEUE", "cups:QUEUE?raw", "cups:?raw"
std::unique_ptr<PrinterPort> cups_destination(std::string queue, PaperSize paper) {
  // "LASER?raw" becomes queue "LASER" with raw set; "?raw" alone leaves the queue empty.
  bool raw = queue.size() >= 4 && queue.compare(queue.size() - 4, 4, "?raw") == 0;
  if (raw) queue.resize(queue.size() - 4);
  return make_cups_port(std::move(queue), raw, std::move(paper));
}

}  // namespace

std::unique_ptr<PrinterPort> make_printer_port(const std::string& destination,
                                               const std::filesystem::path& dir,
                                               const std::string& paper) {
  // The system's paper size is read only for the ports that lay out pages.
  auto sheet = [&paper] {
    // An unrecognised paper name falls back to the system's size without an error.
    std::optional<PaperSize> named = paper_by_name(paper);
    return named ? *named : system_paper_size();
  };
  if (destination.empty()) return make_file_port(dir / "PRINTER.TXT");
  if (starts_with(destination, "pdf:")) {
    if (destination.size() == 4)
      throw std::invalid_argument("printer destination 'pdf:' names no file");
    return make_pdf_port(destination.substr(4), sheet());
  }
  if (starts_with(destination, "cups:")) return cups_destination(destination.substr(5), sheet());
  // The | test keeps a command such as "|cat x.pdf" from being taken for a PDF path.
  if (destination[0] != '|' && ends_in_pdf(destination)) return make_pdf_port(destination, sheet());
  if (destination[0] != '|') return make_file_port(destination);
  std::optional<std::vector<std::string>> argv = split_shell_words(destination.substr(1));
  if (!argv)
    throw std::invalid_argument("printer destination '" + destination +
                                "': a quote is left open or it ends in a lone backslash");
  // "|" gives no words at all, "|''" gives one empty word.
  if (argv->empty() || argv->front().empty())
    throw std::invalid_argument("printer destination '" + destination + "' names no spooler command");
  return make_spooler_port(std::move(*argv));
}

}  // namespace testbank
