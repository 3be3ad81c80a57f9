#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "console/printer/printer_ports.h"

namespace testbank {

namespace {

bool under_dev(const std::filesystem::path& path) {
  return path.lexically_normal().string().rfind("/dev/", 0) == 0;
}

// A file or character device, opened once per job and appended to.
class FilePort : public PrinterPort {
 public:
  explicit FilePort(std::filesystem::path path) : path_(std::move(path)) {}
  ~FilePort() override { close(); }

  void open() override {
    int flags = O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | (under_dev(path_) ? 0 : O_CREAT);
    fd_ = ::open(path_.c_str(), flags, 0644);
    if (fd_ < 0) throw RuntimeFailure(printer_fault_message(errno, true), "printer_line", true);
    struct stat st {};
    bool known = ::fstat(fd_, &st) == 0;
    device_ = known && S_ISCHR(st.st_mode);
    pipe_ = known && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
  }

  void write(std::string_view bytes) override {
    if (fd_ < 0) open();  // a device let go after a fault is opened afresh
    std::optional<SigpipeHeld> held;  // only a named pipe can lose its reader
    if (pipe_) held.emplace();
    std::size_t taken = 0;
    if (int err = write_fully(fd_, bytes, taken)) {
      if (err == EPIPE && held) held->discard();
      // A printer switched off and on again can be a new device node
      // (USB): the retried line must not go to the one that failed.
      if (device_) close();
      throw PrinterFault(printer_fault_message(err, device_), taken);
    }
  }

  void close() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  bool device_ = false;
  bool pipe_ = false;
};

}  // namespace

std::unique_ptr<PrinterPort> make_file_port(std::filesystem::path path) {
  return std::make_unique<FilePort>(std::move(path));
}

}  // namespace testbank
