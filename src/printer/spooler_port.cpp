#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <initializer_list>
#include <iterator>

#include "printer/ports.h"

namespace testbank {

namespace {

// In the children between fork and exec: only async-signal-safe calls.
void reset_signals() {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &dfl, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

void report_errno(int error_fd) {
  int e = errno;
  (void)!::write(error_fd, &e, sizeof e);
}

void close_range_of(unsigned first, unsigned last) {
  if (::syscall(SYS_close_range, first, last, 0) == 0) return;
  for (unsigned fd = first; fd <= last && fd < 65536; ++fd) ::close(static_cast<int>(fd));  // an older kernel
}

// Closes every descriptor from 3 on but the `keep` ones (sorted).
void close_all_but(std::initializer_list<int> keep) {
  unsigned from = 3;
  for (int fd : keep) {
    if (static_cast<unsigned>(fd) > from) close_range_of(from, static_cast<unsigned>(fd) - 1);
    from = std::max(from, static_cast<unsigned>(fd) + 1);
  }
  close_range_of(from, ~0U);
}

// The spooler dies with its keeper: were the keeper killed, the program
// could let the spooler's input go and an orphaned spooler would print the
// cut job as a whole one.
[[noreturn]] void exec_spooler(char* const* argv, int data_fd, int error_fd, pid_t keeper) {
  reset_signals();
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) < 0 || getppid() != keeper) _exit(127);
  int null = ::open("/dev/null", O_WRONLY);
  if (dup2(data_fd, 0) < 0 || null < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0) {
    report_errno(error_fd);
    _exit(127);
  }
  execvp(argv[0], argv);
  report_errno(error_fd);
  _exit(127);
}

[[noreturn]] void exit_as(int status) { _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)); }

// The keeper's wait: true when the program sends the byte of a whole job,
// false when its end of control closes without it. Ends the keeper with the
// spooler's status when the spooler ends first.
bool job_is_whole(int control, pid_t spooler, int data_write) {
  for (;;) {
    pollfd p{control, POLLIN, 0};
    int r = ::poll(&p, 1, 20);
    int status = 0;
    if (waitpid(spooler, &status, WNOHANG) == spooler) {
      ::close(data_write);
      exit_as(status);
    }
    if (r <= 0 || p.revents == 0) continue;
    char whole = 0;
    ssize_t n = ::read(control, &whole, 1);
    if (n < 0 && errno == EINTR) continue;
    return n == 1;
  }
}

// The job is not whole (the program is gone or has dropped it): the
// spooler's group is stopped while the keeper still holds its input, the
// keeper staying to see it done, and ending with it.
[[noreturn]] void stop_group(pid_t spooler) {
  sigset_t term;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  sigprocmask(SIG_BLOCK, &term, nullptr);
  ::kill(0, SIGTERM);
  int status = 0;
  for (int waited = 0; waited < 100 && waitpid(spooler, &status, WNOHANG) == 0; ++waited) ::poll(nullptr, 0, 20);
  ::kill(0, SIGKILL);
  _exit(127);
}

// The spooler's keeper: the child of the program and the parent of the
// spooler, in the spooler's process group. It holds a second write end of
// the spooler's input, so that the spooler never sees the end of its input
// because the program died: when the program's end of `control` closes
// without the byte that says the job is whole, the keeper stops the whole
// group first and only then lets the input go. With the byte, it lets the
// input go and ends with the spooler's exit status. It also ends when the
// spooler ends first, so that the program sees that at once.
[[noreturn]] void keep_spooler(char* const* argv, int data_read, int data_write, int control, int error_fd,
                               pid_t parent) {
  reset_signals();
  setpgid(0, 0);  // keys typed at the terminal never signal the spooler
  int fds[] = {data_read, data_write, control, error_fd};
  std::sort(std::begin(fds), std::end(fds));
  // The terminal is let go: the keeper and the spooler never touch it.
  int null = ::open("/dev/null", O_RDWR);
  for (int std_fd = 0; std_fd < 3 && null >= 0; ++std_fd)
    if (std::find(std::begin(fds), std::end(fds), std_fd) == std::end(fds) && std_fd != null) dup2(null, std_fd);
  close_all_but({fds[0], fds[1], fds[2], fds[3]});
  if (getppid() != parent) _exit(127);  // the program died before this
  pid_t keeper = getpid();
  pid_t spooler = fork();
  if (spooler < 0) {
    report_errno(error_fd);
    _exit(127);
  }
  if (spooler == 0) {
    ::close(data_write);
    ::close(control);
    exec_spooler(argv, data_read, error_fd, keeper);
  }
  ::close(data_read);
  ::close(error_fd);
  if (!job_is_whole(control, spooler, data_write)) stop_group(spooler);
  ::close(data_write);
  int status = 0;
  while (waitpid(spooler, &status, 0) < 0 && errno == EINTR) {
  }
  exit_as(status);
}

int wait_for(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

using Clock = std::chrono::steady_clock;

// Waits for the keeper until the deadline. True when it has ended (status
// set, -1 when it cannot be waited for), false at the deadline. Unless it
// ended with exit status 0 after a whole job, its process group is ended
// before it is reaped (its id cannot be another's until then): a spooler,
// or a child of the spooler, that outlived its keeper must not go on to
// print a job that counts as failed and is sent again.
bool wait_until(pid_t pid, Clock::time_point deadline, int& status, bool whole) {
  PrinterNap nap;
  for (;;) {
    siginfo_t info{};
    int r = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
    if (r == 0 && info.si_pid == pid) {
      if (!whole || info.si_code != CLD_EXITED || info.si_status != 0) ::kill(-pid, SIGKILL);
      status = wait_for(pid);
      return true;
    }
    if (r < 0 && errno != EINTR) {
      status = -1;
      return true;
    }
    if (Clock::now() >= deadline) return false;
    nap();
  }
}

bool exited_zero(int status) { return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0; }

// The spooler could not be started: `err` says why.
RuntimeFailure unavailable(const std::string& spooler, int err) {
  return because(RuntimeFailure("Device unavailable", "printer_line"),
                 cause_of("cannot start the spooler '" + spooler + "'", err));
}

// Why a job's close failed: how the spooler ended, or that it stopped
// reading.
std::string ending_cause(const std::string& spooler, int err, int status, const PrinterPort& port) {
  const std::string who = "the spooler '" + spooler + "'";
  if (err == ETIMEDOUT) return printer_cause(who + " did not take the job", err, port);
  if (status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) != 0)
    return who + " exited with status " + std::to_string(WEXITSTATUS(status));
  if (status >= 0 && WIFSIGNALED(status))
    return who + " was ended by signal " + std::to_string(WTERMSIG(status));
  return who + " ended without reading the whole job";
}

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
      throw because(PrinterFault(printer_fault_message(err, true), taken),
                    printer_cause("cannot write to the spooler '" + argv_[0] + "'", err, *this));
    }
  }

  // Ends the job: the spooler must read to the end of its input and exit 0,
  // each within the time-out.
  void close() override {
    if (pid_ < 0) return;
    int status = -1;
    bool ended = false;
    int err = wait_read_all(ended, status);
    if (err == 0 && wait_until(pid_, Clock::now(), status, false)) {
      ended = true;  // the keeper is gone: its input must not be let go as a whole job
      err = EPIPE;
    }
    if (err == 0) {
      ::close(fd_);
      fd_ = -1;
      job_whole();
      bool done = wait_until(pid_, Clock::now(), status, true);
      if (!done) {
        before_wait();
        done = wait_until(pid_, Clock::now() + timeout(), status, true);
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
      throw because(RuntimeFailure(printer_fault_message(err, true), "close_printer"),
                    ending_cause(argv_[0], err, status, *this));
    }
  }

  // The keeper stops the spooler's group when control closes without the
  // byte of a whole job; the spooler's input is let go only after that, so
  // that a spooler that shrugs off SIGTERM never sees the end of a half job.
  void abandon() override {
    if (control_ >= 0) ::close(control_);
    control_ = -1;
    if (pid_ >= 0) {
      int status = 0;
      if (!wait_until(pid_, Clock::now() + std::chrono::seconds(3), status, false)) {
        ::kill(-pid_, SIGKILL);
        wait_for(pid_);
      }
    }
    pid_ = -1;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  void start() {
    int data[2], error[2], control[2];
    if (pipe2(data, O_CLOEXEC) < 0) throw unavailable(argv_[0], errno);
    if (pipe2(error, O_CLOEXEC) < 0) {
      const int err = errno;
      close_both(data);
      throw unavailable(argv_[0], err);
    }
    if (pipe2(control, O_CLOEXEC) < 0) {
      const int err = errno;
      close_both(data);
      close_both(error);
      throw unavailable(argv_[0], err);
    }
    std::vector<char*> argv;
    for (std::string& a : argv_) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) keep_spooler(argv.data(), data[0], data[1], control[0], error[1], parent);
    ::close(data[0]);
    ::close(error[1]);
    ::close(control[0]);
    if (pid < 0) {
      const int err = errno;
      ::close(data[1]);
      ::close(error[0]);
      ::close(control[1]);
      throw unavailable(argv_[0], err);
    }
    setpgid(pid, pid);  // as the keeper does: no race with a kill of its group
    int e = 0;
    ssize_t n;
    while ((n = ::read(error[0], &e, sizeof e)) < 0 && errno == EINTR) {
    }
    ::close(error[0]);
    pid_ = pid;
    fd_ = data[1];
    control_ = control[1];
    if (n > 0) {  // the command could not be started
      abandon();
      throw unavailable(argv_[0], e);
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  }

  static void close_both(int (&fds)[2]) {
    ::close(fds[0]);
    ::close(fds[1]);
  }

  // Tells the keeper that the job is whole, so that it lets the spooler's
  // input go.
  void job_whole() {
    SigpipeHeld held;
    char whole = 1;
    if (::write(control_, &whole, 1) < 0 && errno == EPIPE) held.discard();  // the keeper has ended
    ::close(control_);
    control_ = -1;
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
      if (wait_until(pid_, Clock::now(), status, false)) {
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
  int fd_ = -1;       // the spooler's input
  int control_ = -1;  // to the keeper: closed without a byte, the job is dropped
};

}  // namespace

std::unique_ptr<PrinterPort> make_spooler_port(std::vector<std::string> argv) {
  return std::make_unique<SpoolerPort>(std::move(argv));
}

}  // namespace testbank
