#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>

#include "base/owned_links.h"
#include "printer/ports.h"

namespace testbank {

namespace {

using Clock = std::chrono::steady_clock;

bool under_dev(const std::filesystem::path& path) {
  return path.lexically_normal().string().rfind("/dev/", 0) == 0;
}

// A file or character device, opened once per job and appended to. It is
// opened non-blocking, so that a device that does not take bytes is waited
// for with a time-out instead of for ever.
class FilePort : public PrinterPort {
 public:
  explicit FilePort(std::filesystem::path path) : path_(std::move(path)) {}
  ~FilePort() override { close(); }

  // A link is followed only when this user or root owns it (a printer
  // device the user linked to); one that another user may have planted
  // would append the pages to a file of this user's that it chose.
  void open() override {
    std::filesystem::path refused;
    std::filesystem::path file = follow_owned_links(path_, refused);
    if (file.empty()) throw RuntimeFailure(refused_link_message(refused), "printer_line");
    int flags = O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | 
                (under_dev(path_) || under_dev(file) ? 0 : O_CREAT);
    file_ = file;
    flags_ = flags;
    fd_ = opened_or_thrown(open_waiting_for_reader(file, flags));
    reader_lost_ = false;
    struct stat st {};
    bool known = ::fstat(fd_, &st) == 0;
    device_ = known && S_ISCHR(st.st_mode);
    pipe_ = known && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
  }

  void write(std::string_view bytes) override {
    if (fd_ < 0) open();  // a device let go after a fault is opened afresh
    if (reader_lost_) wait_for_new_reader();
    std::optional<SigpipeHeld> held;  // only a named pipe can lose its reader
    if (pipe_) held.emplace();
    std::size_t taken = 0;
    if (int err = write_fully(fd_, bytes, taken, *this)) {
      if (err == EPIPE && held) held->discard();
      // A printer switched off and on again can be a new device node
      // (USB): the retried line must not go to the one that failed. A
      // named pipe stays open: closing it would drop the bytes it still
      // holds, which the next reader is to get.
      if (pipe_) reader_lost_ = true;
      else if (device_) close();
      throw because(PrinterFault(printer_fault_message(err, device_), taken),
                    printer_cause("cannot write " + path_.string(), err, *this));
    }
  }

  void close() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int opened_or_thrown(int fd) {
    if (fd < 0)
      throw because(RuntimeFailure(printer_fault_message(-fd, true), "printer_line"),
                    printer_cause("cannot open " + path_.string(), -fd, *this));
    return fd;
  }

  // After a fault on a named pipe: a second open of it succeeds once a
  // reader is there (or at once, when the old one still is). Only then is
  // the first end let go, so the pipe and the bytes it holds live on.
  void wait_for_new_reader() {
    const int fd = opened_or_thrown(open_waiting_for_reader(file_, flags_));
    ::close(fd_);
    fd_ = fd;
    reader_lost_ = false;
  }

  // A named pipe without a reader cannot be opened for writing without
  // blocking: it is tried again until a reader comes or the time-out
  // passes. Returns the descriptor or minus the errno.
  int open_waiting_for_reader(const std::filesystem::path& file, int flags) {
    Clock::time_point deadline = Clock::now() + timeout();
    bool waited = false;
    PrinterNap nap;
    for (;;) {
      int fd = ::open(file.c_str(), flags, 0644);
      if (fd >= 0) return fd;
      int err = errno;
      struct stat st {};
      if (err != ENXIO || ::stat(file.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) return -err;
      if (Clock::now() >= deadline) return -ETIMEDOUT;
      if (!waited) before_wait();
      waited = true;
      nap();
    }
  }

  std::filesystem::path path_;
  std::filesystem::path file_;  // path_ with its links followed
  int flags_ = 0;
  int fd_ = -1;
  bool reader_lost_ = false;  // a named pipe faulted: wait for a reader first
  bool device_ = false;
  bool pipe_ = false;
};

}  // namespace

std::unique_ptr<PrinterPort> make_file_port(std::filesystem::path path) {
  return std::make_unique<FilePort>(std::move(path));
}

}  // namespace testbank
