#include "console/terminal/terminal_signals.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace testbank::terminal {

namespace {

// Everything the handlers touch is plain static data.
int g_tty = -1;
int g_out = -1;
termios g_saved{};
char g_leave[128];
size_t g_leave_size = 0;
termios g_raw{};
char g_enter[64];
size_t g_enter_size = 0;
volatile sig_atomic_t g_can_take = 0;
volatile sig_atomic_t g_armed = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_resumed = 0;

sigset_t g_wait_mask;
sigset_t g_previous_mask;

// Signals that end the program: the terminal is given back, then the signal
// does what it would have done.
constexpr std::array kEndingSignals = {SIGTERM, SIGHUP,  SIGQUIT, SIGINT,  SIGSEGV, SIGBUS,
                                       SIGFPE,  SIGILL,  SIGABRT, SIGSYS,  SIGXCPU, SIGUSR1,
                                       SIGUSR2};
struct sigaction g_previous_ending[kEndingSignals.size()];
struct sigaction g_previous_tstp, g_previous_cont, g_previous_winch;

void write_all(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
}

// Every signal that ends the program or touches the terminal. While one of
// their handlers runs, or the terminal is being given back, the others
// wait: a second ending signal can never cut a restore short.
sigset_t terminal_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kEndingSignals) sigaddset(&set, sig);
  sigaddset(&set, SIGTSTP);
  sigaddset(&set, SIGCONT);
  sigaddset(&set, SIGWINCH);
  return set;
}

void on_ending_signal(int sig) {
  restore_terminal_now(true);
  // The handler was reset on entry: let the signal through to its default
  // action. Others that came meanwhile stay blocked and die with us.
  raise(sig);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

void on_resize(int) { g_resized = 1; }
void on_resume(int) { g_resumed = 1; }

void install(int sig, void (*handler)(int), int flags, struct sigaction* previous);

void on_suspend(int) {
  int saved_errno = errno;
  restore_terminal_now(false);
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &dfl, nullptr);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);  // stops here until continued
  install(SIGTSTP, on_suspend, 0, nullptr);
  // Continued: the terminal is ours again at once, even while the program
  // is busy elsewhere (a printer wait); the device redraws the screen and
  // takes the terminal again itself before its next output.
  if (g_can_take) {
    g_armed = 1;
    tcsetattr(g_tty, TCSADRAIN, &g_raw);
    write_all(g_out, g_enter, g_enter_size);
  }
  g_resumed = 1;
  errno = saved_errno;
}

void install(int sig, void (*handler)(int), int flags, struct sigaction* previous) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sa.sa_flags = flags;
  sa.sa_mask = terminal_signal_set();
  sigaction(sig, &sa, previous);
}

}  // namespace

void arm_terminal_restore(int tty_fd, int out_fd, const termios& saved, std::string_view leave_bytes) {
  g_tty = tty_fd;
  g_out = out_fd;
  g_saved = saved;
  g_leave_size = std::min(leave_bytes.size(), sizeof g_leave);
  std::memcpy(g_leave, leave_bytes.data(), g_leave_size);
  g_armed = 1;
}

void remember_terminal_take(const termios& raw, std::string_view enter_bytes) {
  g_can_take = 0;
  g_raw = raw;
  g_enter_size = std::min(enter_bytes.size(), sizeof g_enter);
  std::memcpy(g_enter, enter_bytes.data(), g_enter_size);
  g_can_take = 1;
}

void restore_terminal_now(bool drop_input) {
  int saved_errno = errno;
  sigset_t all = terminal_signal_set(), before;
  sigprocmask(SIG_BLOCK, &all, &before);
  if (g_armed) {
    g_armed = 0;
    write_all(g_out, g_leave, g_leave_size);
    tcsetattr(g_tty, drop_input ? TCSAFLUSH : TCSADRAIN, &g_saved);
    if (drop_input) tcflush(g_tty, TCIFLUSH);
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  errno = saved_errno;
}

void install_terminal_signals() {
  for (size_t i = 0; i < kEndingSignals.size(); ++i)
    install(kEndingSignals[i], on_ending_signal, SA_RESETHAND, &g_previous_ending[i]);
  install(SIGTSTP, on_suspend, 0, &g_previous_tstp);
  install(SIGCONT, on_resume, 0, &g_previous_cont);
  install(SIGWINCH, on_resize, 0, &g_previous_winch);

  sigset_t block;
  sigemptyset(&block);
  sigaddset(&block, SIGWINCH);
  sigaddset(&block, SIGCONT);
  sigprocmask(SIG_BLOCK, &block, &g_previous_mask);
  g_wait_mask = g_previous_mask;
  sigdelset(&g_wait_mask, SIGWINCH);
  sigdelset(&g_wait_mask, SIGCONT);
}

void remove_terminal_signals() {
  for (size_t i = 0; i < kEndingSignals.size(); ++i)
    sigaction(kEndingSignals[i], &g_previous_ending[i], nullptr);
  sigaction(SIGTSTP, &g_previous_tstp, nullptr);
  sigaction(SIGCONT, &g_previous_cont, nullptr);
  sigaction(SIGWINCH, &g_previous_winch, nullptr);
  sigprocmask(SIG_SETMASK, &g_previous_mask, nullptr);
}

bool take_resize_flag() {
  bool set = g_resized;
  g_resized = 0;
  return set;
}

bool take_resume_flag() {
  bool set = g_resumed;
  g_resumed = 0;
  return set;
}

const sigset_t& wait_signal_mask() { return g_wait_mask; }

}  // namespace testbank::terminal
