#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "console/printer/printer_ports.h"

namespace testbank {

namespace {

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void exec_spooler(char* const* argv, int data_fd, int error_fd) {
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

RuntimeFailure unavailable() { return RuntimeFailure("Device unavailable", "printer_line", true); }

class SpoolerPort : public PrinterPort {
 public:
  explicit SpoolerPort(std::vector<std::string> argv) : argv_(std::move(argv)) {}
  ~SpoolerPort() override { abandon_job(); }

  void open() override {
    if (pid_ < 0) start();
  }

  void write(std::string_view bytes) override {
    open();  // a job lost to a fault is started again by the retried line
    SigpipeHeld held;
    std::size_t taken = 0;
    if (int err = write_fully(fd_, bytes, taken)) {
      if (err == EPIPE) held.discard();
      abandon_job();
      throw PrinterFault(printer_fault_message(err, true), taken);
    }
  }

  // Ends the job: the spooler reads to the end of its input and must exit 0.
  void close() override {
    if (pid_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    int status = wait_for(pid_);
    pid_ = -1;
    if (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      throw RuntimeFailure("Device fault", "close_printer", true);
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
    pid_t pid = fork();
    if (pid == 0) exec_spooler(argv.data(), data[0], error[1]);
    ::close(data[0]);
    ::close(error[1]);
    if (pid < 0) {
      ::close(data[1]);
      ::close(error[0]);
      throw unavailable();
    }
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
    pid_ = pid;
    fd_ = data[1];
  }

  void abandon_job() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (pid_ >= 0) wait_for(pid_);
    pid_ = -1;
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
