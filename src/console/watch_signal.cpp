#include "console/watch_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace testbank::watch_signal {

namespace {

std::atomic<unsigned> g_count{0};
static_assert(std::atomic<unsigned>::is_always_lock_free, "the handler may only touch a lock-free count");

void on_signal(int) { g_count.fetch_add(1, std::memory_order_relaxed); }

// Installed once, for good. A handler already there is left alone: the
// signal is then not ours to take.
bool handler_installed() {
  static const bool installed = [] {
    struct sigaction old {};
    if (::sigaction(SIGIO, nullptr, &old) != 0) return false;
    if ((old.sa_flags & SA_SIGINFO) || (old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN)) return false;
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    return ::sigaction(SIGIO, &sa, nullptr) == 0;
  }();
  return installed;
}

// A blocked signal would wait, and the count with it.
bool blocked_here() {
  sigset_t mask;
  return ::pthread_sigmask(SIG_BLOCK, nullptr, &mask) != 0 || sigismember(&mask, SIGIO) != 0;
}

}  // namespace

bool raise_in_this_thread(int fd) {
  if (!handler_installed() || blocked_here()) return false;
  const f_owner_ex owner{F_OWNER_TID, ::gettid()};
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETOWN_EX, &owner) == 0 && ::fcntl(fd, F_SETFL, flags | O_ASYNC) == 0;
}

unsigned count() { return g_count.load(std::memory_order_relaxed); }

}  // namespace testbank::watch_signal
