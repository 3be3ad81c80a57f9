// The image watch's signal can come at any moment, whatever the program is
// waiting on then: a printer slow to take its bytes, a spooler, CUPS, the
// bank's lock, the terminal's pauses and key waits. Each of those waits
// goes on to its end as if no signal had come.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

#include "console/image_watch.h"
#include "console/watch_signal.h"
#include "console/terminal/terminal_device.h"
#include "printer/ports.h"
#include "printer/printer_channel.h"
#include "base/runtime_failure.h"
#include "store/file_lock.h"
#include "support/files.h"
#include "support/private_cups.h"

using namespace testbank;
using namespace std::chrono_literals;
using testbank::test::PrivateCups;
using testbank::test::TempDir;
using testbank::test::read_file;

namespace {

// The watch's signal sent to the main thread of `target` every 100 µs, by
// another process, while this lives.
class SignalStorm {
 public:
  explicit SignalStorm(pid_t target) {
    pid_ = ::fork();
    if (pid_ != 0) return;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    while (::syscall(SYS_tgkill, target, target, SIGIO) == 0) ::usleep(100);
    ::_exit(0);
  }
  ~SignalStorm() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  SignalStorm(const SignalStorm&) = delete;
  SignalStorm& operator=(const SignalStorm&) = delete;

 private:
  pid_t pid_;
};

// Far more than a pipe holds, so that the writes wait for the reader.
constexpr int kLines = 3000;
const std::string kLine(78, 'x');

std::string printed_text() {
  std::string all;
  for (int i = 0; i < kLines; ++i) all += kLine + "\r\n";
  return all;
}

void print_lines(const std::string& destination) {
  std::unique_ptr<PrinterPort> port = make_printer_port(destination);
  port->set_timeout(20s);
  PrinterChannel channel(std::move(port));
  for (int i = 0; i < kLines; ++i) channel.printer_line({kLine});
  channel.close();
}

// A printer device (a named pipe) whose reader comes late and reads slowly.
std::string through_a_slow_device(const TempDir& dir) {
  const std::filesystem::path fifo = dir.path() / "printer.fifo";
  if (::mkfifo(fifo.c_str(), 0600) != 0) return "mkfifo failed";
  std::thread reader([&] {
    std::this_thread::sleep_for(200ms);
    int fd = ::open(fifo.c_str(), O_RDONLY);
    std::ofstream out(dir.path() / "device", std::ios::binary);
    char buf[512];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0; std::this_thread::sleep_for(100us))
      out.write(buf, n);
    ::close(fd);
  });
  std::string failure;
  try {
    print_lines(fifo.string());
  } catch (const RuntimeFailure& f) {
    failure = f.report();
    ::close(::open(fifo.c_str(), O_RDWR));  // a reader still waiting for a writer sees the end
  }
  reader.join();
  return failure.empty() ? read_file(dir.path() / "device") : failure;
}

// A spooler that starts late and reads slowly.
std::string through_a_slow_spooler(const TempDir& dir) {
  const std::filesystem::path lp = dir.path() / "lp";
  std::ofstream(lp) << "#!/bin/sh\nsleep 0.2\ndd bs=512 of=\"$(dirname \"$0\")/job\" 2>/dev/null\n";
  ::chmod(lp.c_str(), 0755);
  print_lines("|" + lp.string());
  return read_file(dir.path() / "job");
}

// A raw CUPS job, through a private CUPS server.
std::string through_cups(PrivateCups& cups) {
  if (!cups.add_queue("office")) return "no queue";
  print_lines("cups:office?raw");
  std::vector<std::string> jobs = cups.jobs(1);
  return jobs.empty() ? "no job" : jobs[0];
}

}  // namespace

TEST(WatchSignal, EveryWaitGoesOnToItsEndThroughTheSignal) {
  TempDir dir;
  ImageWatch watch;  // installs the signal's handler
  ASSERT_TRUE(watch.start(dir.path()));
  ASSERT_TRUE(watch.told());
  PrivateCups cups;
  std::vector<std::pair<const char*, std::function<std::string()>>> printing = {
      {"a printer device slow to take its bytes", [&] { return through_a_slow_device(dir); }},
      {"a spooler slow to take its bytes", [&] { return through_a_slow_spooler(dir); }},
  };
  if (cups.failure().empty())
    printing.emplace_back("a raw CUPS job", [&] { return through_cups(cups); });
  else
    std::cout << "no private CUPS server, its case left out: " << cups.failure() << "\n";
  const unsigned signals_before = watch_signal::count();
  SignalStorm storm(::getpid());
  for (const auto& [what, print] : printing) {
    std::string got;
    try {
      got = print();
    } catch (const RuntimeFailure& f) {
      got = f.report();
    }
    EXPECT_TRUE(got == printed_text()) << what << ": " << got.size() << " bytes, "
                                       << got.substr(0, 80);
  }

  // The bank's lock, held by another program for a while.
  const std::filesystem::path bank = dir.path() / "TESTS.REC";
  std::ofstream(bank) << "x";
  int held[2];
  ASSERT_EQ(::pipe(held), 0);
  pid_t holder = ::fork();
  if (holder == 0) {
    int fd = ::open(bank.c_str(), O_RDWR);
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &l) != 0) ::_exit(1);
    if (::write(held[1], "h", 1) != 1) ::_exit(1);
    ::usleep(300000);
    ::_exit(0);
  }
  char h = 0;
  ASSERT_EQ(::read(held[0], &h, 1), 1);
  int fd = ::open(bank.c_str(), O_RDWR);
  try {
    FileLock lock(fd, LockKind::shared, 10s, "test");
    EXPECT_TRUE(lock.held());
  } catch (const RuntimeFailure& f) {
    ADD_FAILURE() << "the lock wait: " << f.report();
  }
  ::close(fd);
  ::waitpid(holder, nullptr, 0);
  EXPECT_GT(watch_signal::count() - signals_before, 100u) << "the signal came";
}

// The terminal's waits, in a program on a pseudo-terminal that the signal
// keeps interrupting: a pause lasts its length, a key wait ends at the key.
TEST(WatchSignal, TheTerminalsWaitsGoOnToTheirEndThroughTheSignal) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  int result[2];
  ASSERT_EQ(::pipe(result), 0);
  TempDir dir;
  ImageWatch watch;  // the handler, which the program inherits, is there before the first signal
  ASSERT_TRUE(watch.start(dir.path()));
  ASSERT_TRUE(watch.told());
  pid_t program = ::fork();
  if (program == 0) {
    int tty = ::open(::ptsname(master), O_RDWR);
    if (tty < 0 || ::dup2(tty, 0) < 0 || ::dup2(tty, 1) < 0) ::_exit(1);
    ::setenv("TERM", "xterm", 1);
    std::string said;
    const unsigned signals_before = watch_signal::count();
    {
      TerminalDevice terminal;
      const Millis until = terminal.now() + Millis{300};
      terminal.sleep_until(until);
      said += terminal.now() >= until ? "paused;" : "pause cut short;";
      std::optional<std::string> key = terminal.read_key(Millis{10000});
      said += key ? "key " + *key : std::string("no key");
    }
    if (watch_signal::count() - signals_before > 100) said += "; signalled";
    if (::write(result[1], said.data(), said.size()) != static_cast<ssize_t>(said.size())) ::_exit(3);
    ::_exit(0);
  }
  ::close(result[1]);
  {
    SignalStorm storm(program);
    // The terminal's output is read as it comes; the key is typed once the
    // pause is over.
    std::thread drain([&] {
      char buf[4096];
      while (::read(master, buf, sizeof buf) > 0) {
      }
    });
    std::this_thread::sleep_for(600ms);
    EXPECT_EQ(::write(master, "k", 1), 1);
    int status = 0;
    EXPECT_EQ(::waitpid(program, &status, 0), program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    drain.join();  // the program's end closed the terminal's other side
    ::close(master);
  }
  std::string said;
  char buf[256];
  for (ssize_t n; (n = ::read(result[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
  EXPECT_EQ(said, "paused;key k; signalled");
}
