/*
 * Appends printed bytes to a file or device through one descriptor, held from open() to close().
 * fd_ is -1 while nothing is open, so close() can be repeated and the destructor can call it at
 * any time. Failures to open or write are thrown as RuntimeFailure.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "console/printer_channel.h"
#include "console/runtime_failure.h"

namespace testbank {

namespace {

// A file or character device, appended to.
class FilePort : public PrinterPort {
 public:
  explicit FilePort(std::filesystem::path path) : path_(std::move(path)) {}
  ~FilePort() override { close(); }
  void open() override {
    // O_APPEND keeps what earlier jobs wrote, O_CREAT makes a missing file, and O_CLOEXEC keeps
    // the descriptor out of programs started later.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) throw RuntimeFailure("Device unavailable", "printer_line", true);
  }
  void write(std::string_view bytes) override {
    while (!bytes.empty()) {
      ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw RuntimeFailure("Device I/O error", "printer_line", true);
      // After a short write only the unsent tail is left for the next pass.
      bytes.remove_prefix(static_cast<size_t>(n));
    }
  }
  void close() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

}  // namespace

std::unique_ptr<PrinterPort> make_printer_port(const std::string& destination,
                                               const std::filesystem::path& dir) {
  if (destination.empty()) return std::make_unique<FilePort>(dir / "PRINTER.TXT");
  return std::make_unique<FilePort>(destination);
}

}  // namespace testbank
