/*
 * Blocks SIGPIPE in the calling thread for the object's lifetime, so that a write to a pipe
 * without a reader returns EPIPE. discard() must come before destruction, because restoring the
 * mask can deliver a signal still pending.
 */
#include <cerrno>
#include <ctime>

#include "console/printer_ports.h"

namespace testbank {

SigpipeHeld::SigpipeHeld() {
  sigemptyset(&pipe_);
  sigaddset(&pipe_, SIGPIPE);
  sigset_t pending;
  sigpending(&pending);
  was_pending_ = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
}

SigpipeHeld::~SigpipeHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

void SigpipeHeld::discard() {
  if (was_pending_) return;
  int saved = errno;
  timespec zero{0, 0};
  while (sigtimedwait(&pipe_, nullptr, &zero) < 0 && errno == EINTR) {
  }
  errno = saved;
}

}  // namespace testbank
