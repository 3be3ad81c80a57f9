#pragma once
// The printer: lines of items sent as raw bytes with CR LF line ends, no
// line longer than 80 characters.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/runtime_failure.h"

namespace testbank {

// The printer stopped taking bytes part-way through a write: the first
// `taken` bytes reached it, the rest did not.
struct PrinterFault : RuntimeFailure {
  PrinterFault(std::string message, std::size_t taken)
      : RuntimeFailure(std::move(message), "printer_line", true), taken(taken) {}
  std::size_t taken;
};

// Where printed bytes go: a file, a character device or a spooler command.
// open and close throw RuntimeFailure (printer_fault set); write throws
// PrinterFault, or RuntimeFailure when nothing at all was taken.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual void open() = 0;
  virtual void write(std::string_view bytes) = 0;
  virtual void close() = 0;
  // A printed page ends here (after its footer and closing blank lines).
  // Text ports ignore it; a paged port starts a new page.
  virtual void end_page() {}
};

// destination: "" -> PRINTER.TXT in dir, appended; "|command args" -> a
// spooler started without a shell; anything else -> that file or device.
std::unique_ptr<PrinterPort> make_printer_port(const std::string& destination,
                                               const std::filesystem::path& dir = ".");

// A text or a whole number (written in the number display form).
using PrintItem = std::variant<std::string, double>;

class PrinterChannel {
 public:
  explicit PrinterChannel(std::unique_ptr<PrinterPort> port);
  ~PrinterChannel();
  PrinterChannel(const PrinterChannel&) = delete;
  PrinterChannel& operator=(const PrinterChannel&) = delete;

  // Sends the items, then a line end; opens the printer on first use. A
  // fault leaves the column counting the characters that reached the paper.
  void printer_line(const std::vector<PrintItem>& items = {});
  // Closes the printer (for a spooler: ends the job); the next printer_line
  // opens it again. Throws RuntimeFailure when the job failed.
  void close();
  // Tells the port that the page ends after the lines sent so far.
  void end_page();
  int column() const { return column_; }

 private:
  void put(char ch);
  void line_end();
  std::unique_ptr<PrinterPort> port_;
  bool open_ = false;
  int column_ = 0;
  // The line being built: its bytes and the column after each of them.
  std::string line_;
  std::vector<int> columns_;
  int line_column_ = 0;
};

}  // namespace testbank
