#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>

#include "console/printer/printer_ports.h"

namespace testbank {

namespace {

// In the child between fork and exec: only async-signal-safe calls. The
// spooler is stopped when the program dies (a signal, a kill) in the middle
// of a job, so that it does not take the end of its input for the end of a
// whole job and print the part it has.
[[noreturn]] void exec_spooler(char* const* argv, int data_fd, int error_fd, pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(127);  // died before the line above
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &dfl, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  setpgid(0, 0);  // keys typed at the terminal never signal the spooler
  int null = ::open("/dev/null", O_WRONLY);
  if (dup2(data_fd, 0) < 0 || null < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0) {
    int e = errno;
    (void)!::write(error_fd, &e, sizeof e);
    _exit(127);
  }
  execvp(argv[0], argv);
  int e = errno;
  (void)!::write(error_fd, &e, sizeof e);
  _exit(127);
}

int wait_for(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

using Clock = std::chrono::steady_clock;

// Waits for the child until the deadline. True when it has ended (status
// set, -1 when it cannot be waited for), false at the deadline.
bool wait_until(pid_t pid, Clock::time_point deadline, int& status) {
  PrinterNap nap;
  for (;;) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno != EINTR) {
      status = -1;
      return true;
    }
    if (Clock::now() >= deadline) return false;
    nap();
  }
}

bool exited_zero(int status) { return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0; }

RuntimeFailure unavailable() { return RuntimeFailure("Device unavailable", "printer_line", true); }

// A spooler is a whole-job port: a job is printed only when the spooler has
// read every byte of it and exited 0. A job that fails is cut short: the
// spooler is stopped before it sees the end of its input, so that it hands
// nothing on.
class SpoolerPort : public PrinterPort {
 public:
  explicit SpoolerPort(std::vector<std::string> argv) : argv_(std::move(argv)) {}
  ~SpoolerPort() override { abandon(); }

  bool whole_jobs() const override { return true; }

  void open() override {
    if (pid_ < 0) start();
  }

  void write(std::string_view bytes) override {
    open();
    SigpipeHeld held;
    std::size_t taken = 0;
    if (int err = write_fully(fd_, bytes, taken, *this)) {
      if (err == EPIPE) held.discard();
      abandon();
      throw PrinterFault(printer_fault_message(err, true), taken);
    }
  }

  // Ends the job: the spooler must read to the end of its input and exit 0,
  // each within the time-out.
  void close() override {
    if (pid_ < 0) return;
    int status = -1;
    bool ended = false;
    int err = wait_read_all(ended, status);
    if (err == 0) {
      ::close(fd_);
      fd_ = -1;
      bool done = wait_until(pid_, Clock::now(), status);
      if (!done) {
        before_wait();
        done = wait_until(pid_, Clock::now() + timeout(), status);
      }
      if (!done) {
        err = ETIMEDOUT;
      } else {
        ended = true;
        if (!exited_zero(status)) err = EPIPE;
      }
    }
    if (ended) pid_ = -1;
    if (err != 0) {
      abandon();
      throw RuntimeFailure(printer_fault_message(err, true), "close_printer", true);
    }
  }

  void abandon() override {
    if (pid_ >= 0) {
      ::kill(-pid_, SIGTERM);
      ::kill(pid_, SIGTERM);
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (pid_ >= 0) {
      int status = 0;
      if (!wait_until(pid_, Clock::now() + std::chrono::seconds(2), status)) {
        ::kill(-pid_, SIGKILL);
        ::kill(pid_, SIGKILL);
        wait_for(pid_);
      }
    }
    pid_ = -1;
  }

 private:
  void start() {
    int data[2], error[2];
    if (pipe2(data, O_CLOEXEC) < 0) throw unavailable();
    if (pipe2(error, O_CLOEXEC) < 0) {
      ::close(data[0]);
      ::close(data[1]);
      throw unavailable();
    }
    std::vector<char*> argv;
    for (std::string& a : argv_) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) exec_spooler(argv.data(), data[0], error[1], parent);
    ::close(data[0]);
    ::close(error[1]);
    if (pid < 0) {
      ::close(data[1]);
      ::close(error[0]);
      throw unavailable();
    }
    setpgid(pid, pid);  // as the child does: no race with a kill of its group
    int e = 0;
    ssize_t n;
    while ((n = ::read(error[0], &e, sizeof e)) < 0 && errno == EINTR) {
    }
    ::close(error[0]);
    if (n > 0) {  // the command could not be started
      ::close(data[1]);
      wait_for(pid);
      throw unavailable();
    }
    ::fcntl(data[1], F_SETFL, ::fcntl(data[1], F_GETFL) | O_NONBLOCK);
    pid_ = pid;
    fd_ = data[1];
  }

  // Waits until the spooler has read every byte written to its input.
  // Returns 0, ETIMEDOUT when it read nothing for the time-out, or EPIPE
  // when it ended with bytes unread (`ended` and `status` then set).
  int wait_read_all(bool& ended, int& status) {
    Clock::time_point deadline = Clock::now() + timeout();
    int last = -1;
    bool waited = false;
    PrinterNap nap;
    for (;;) {
      int unread = 0;
      if (::ioctl(fd_, FIONREAD, &unread) < 0 || unread == 0) return 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended = true;
        return EPIPE;
      }
      if (unread != last) {
        last = unread;
        deadline = Clock::now() + timeout();
      } else if (Clock::now() >= deadline) {
        return ETIMEDOUT;
      }
      if (!waited) before_wait();
      waited = true;
      nap();
    }
  }

  std::vector<std::string> argv_;
  pid_t pid_ = -1;
  int fd_ = -1;
};

}  // namespace

std::unique_ptr<PrinterPort> make_spooler_port(std::vector<std::string> argv) {
  return std::make_unique<SpoolerPort>(std::move(argv));
}

}  // namespace testbank
