// Giving the terminal back when signals come close together: whatever
// arrives while a restore is under way waits for it to finish.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "console/terminal/terminal_signals.h"

using namespace testbank::terminal;

namespace {

// A pseudo-terminal whose modes the test can read from outside the child.
struct Pty {
  int master = -1, slave = -1;
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master);
    unlockpt(master);
    slave = ::open(ptsname(master), O_RDWR | O_NOCTTY);
  }
  ~Pty() {
    ::close(slave);
    ::close(master);
  }
  bool canonical() const {
    termios t{};
    tcgetattr(slave, &t);
    return (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
  }
};

char process_state(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  auto close_paren = line.rfind(')');
  return close_paren == std::string::npos || close_paren + 2 >= line.size() ? '?' : line[close_paren + 2];
}

enum class Start { ending_signal, restore_call };

// The child arms the restore with a full pipe for the screen bytes, so the
// restore blocks in its write until the test drains the pipe. While it is
// blocked a second ending signal comes. Returns the child's wait status.
int restore_with_a_second_signal(const Pty& pty, Start start, int second) {
  int screen[2], ready[2];
  if (pipe(screen) != 0 || pipe(ready) != 0) return -1;
  fcntl(screen[1], F_SETFL, O_NONBLOCK);
  std::string fill(4096, 'f');
  while (::write(screen[1], fill.data(), fill.size()) > 0) {
  }
  fcntl(screen[1], F_SETFL, 0);

  pid_t pid = fork();
  if (pid == 0) {
    termios saved{};
    tcgetattr(pty.slave, &saved);
    termios raw = saved;
    cfmakeraw(&raw);
    tcsetattr(pty.slave, TCSANOW, &raw);
    arm_terminal_restore(pty.slave, screen[1], saved, "\x1b[?1049l");
    install_terminal_signals();
    if (::write(ready[1], "r", 1) != 1) _exit(3);
    if (start == Start::ending_signal)
      raise(SIGHUP);
    else
      restore_terminal_now(true);
    _exit(0);
  }
  ::close(screen[1]);
  ::close(ready[1]);
  char r;
  if (::read(ready[0], &r, 1) != 1) return -1;
  // Blocked in the restore's write.
  for (int i = 0; i < 400 && process_state(pid) != 'S'; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  kill(pid, second);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  char buf[4096];
  while (::read(screen[0], buf, sizeof buf) > 0) {
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ::close(screen[0]);
  ::close(ready[0]);
  return status;
}

}  // namespace

TEST(TerminalSignals, ASecondEndingSignalWaitsUntilTheTerminalIsBack) {
  struct Case {
    Start start;
    int second;
    int ends_by;  // the signal the child dies of
  };
  const Case cases[] = {
      {Start::ending_signal, SIGTERM, SIGHUP},  // a hang-up, then a TERM at once
      {Start::ending_signal, SIGHUP, SIGHUP},   // the same signal twice
      {Start::ending_signal, SIGINT, SIGHUP},
      {Start::restore_call, SIGTERM, SIGTERM},  // an exit's restore, then a TERM
  };
  for (const Case& c : cases) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    int status = restore_with_a_second_signal(pty, c.start, c.second);
    EXPECT_TRUE(pty.canonical()) << "second signal " << c.second;
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), c.ends_by);
  }
}
