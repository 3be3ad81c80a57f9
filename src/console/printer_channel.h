#pragma once
// The printer: lines of items sent as raw bytes with CR LF line ends, no
// line longer than 80 characters.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace testbank {

// Where printed bytes go: a file, a character device or a spooler command.
// Each operation throws RuntimeFailure (printer_fault = true) on failure.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual void open() = 0;
  virtual void write(std::string_view bytes) = 0;
  virtual void close() = 0;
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
  // Sends the items, then a line end; opens the printer on first use.
  void printer_line(const std::vector<PrintItem>& items = {});
  // Closes the printer; the next printer_line opens it again.
  void close();
  int column() const { return column_; }

 private:
  void send(std::string_view bytes);
  void line_end();
  std::unique_ptr<PrinterPort> port_;
  bool open_ = false;
  int column_ = 0;
};

}  // namespace testbank
