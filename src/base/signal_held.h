#pragma once
// Holds one signal back for this thread while it lives, so that a write that
// would raise it fails with an errno instead: SIGPIPE (a reader gone away)
// gives EPIPE, SIGXFSZ (a file-size limit) gives EFBIG.
#include <signal.h>

namespace testbank {

class SignalHeld {
 public:
  explicit SignalHeld(int sig);
  ~SignalHeld();  // the thread's signal mask as it was
  SignalHeld(const SignalHeld&) = delete;
  SignalHeld& operator=(const SignalHeld&) = delete;
  // Takes away the signal that our own write raised, unless one was already
  // pending when the hold began (errno is kept).
  void discard();

 private:
  sigset_t held_, old_;
  bool was_pending_ = false;
};

}  // namespace testbank
