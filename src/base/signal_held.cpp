/*
 * Blocks the signal from constructor to destructor; discard must run in between, since a signal
 * still pending is delivered once the old mask returns.
 */
#include "base/signal_held.h"

#include <cerrno>
#include <ctime>

namespace testbank {

SignalHeld::SignalHeld(int sig) {
  sigemptyset(&held_);
  sigaddset(&held_, sig);
  sigset_t pending;
  sigpending(&pending);
  was_pending_ = sigismember(&pending, sig) == 1;
  pthread_sigmask(SIG_BLOCK, &held_, &old_);
}

SignalHeld::~SignalHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

void SignalHeld::discard() {
  if (was_pending_) return;
  int saved = errno;
  // With no time to wait, sigtimedwait fails at once when nothing is pending.
  timespec zero{0, 0};
  while (sigtimedwait(&held_, nullptr, &zero) < 0 && errno == EINTR) {
  }
  errno = saved;
}

}  // namespace testbank
