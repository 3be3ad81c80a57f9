// What the ports share at the operating-system level: the write loop, SIGPIPE
// held back around it, and the fault message for a failed call.
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "console/printer/printer_ports.h"

namespace testbank {

// A short write moves taken on and the loop sends the rest: if 4 of 10 bytes are accepted, the
// next call starts at byte 4. On an error, taken still counts the bytes accepted before it. Empty
// input returns 0 without a write.
int write_fully(int fd, std::string_view bytes, std::size_t& taken) {
  taken = 0;
  while (taken < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + taken, bytes.size() - taken);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    taken += static_cast<std::size_t>(n);
  }
  return 0;
}

SigpipeHeld::SigpipeHeld() {
  sigemptyset(&pipe_);
  sigaddset(&pipe_, SIGPIPE);
  sigset_t pending;
  sigpending(&pending);
  // A SIGPIPE already pending before the block did not come from the guarded write, so discard()
  // must leave it.
  was_pending_ = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
}

SigpipeHeld::~SigpipeHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

void SigpipeHeld::discard() {
  if (was_pending_) return;
  // sigtimedwait sets errno when no signal is pending; the caller's value is put back.
  int saved = errno;
  // A zero time-out makes this a poll, which returns at once if there is nothing to take.
  timespec zero{0, 0};
  while (sigtimedwait(&pipe_, nullptr, &zero) < 0 && errno == EINTR) {
  }
  errno = saved;
}

std::string printer_fault_message(int err, bool character_device) {
  switch (err) {
    case ETIMEDOUT: case EAGAIN:
      return "Device timeout";
    case ENOSPC: case EDQUOT:
      return "Out of paper";
    case ENOENT: case ENXIO: case ENODEV: case EACCES: case EPERM: case EROFS: case ENOTDIR:
    case EISDIR: case EBUSY:
      return "Device unavailable";
    case EPIPE:
      return "Device fault";
    case EIO:
      return character_device ? "Device fault" : "Device I/O error";
    default:
      return "Device I/O error";
  }
}

}  // namespace testbank
