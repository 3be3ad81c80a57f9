// What the ports share at the operating-system level: the write loop that
// waits for a slow device with a time-out, SIGPIPE held back around it, and
// the fault message for a failed call.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <thread>

#include "printer/ports.h"

namespace testbank {

namespace {

using Clock = std::chrono::steady_clock;

// Waits until fd can take bytes or the deadline passes; false at the
// deadline.
bool wait_writable(int fd, Clock::time_point deadline) {
  for (;;) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLOUT, 0};
    int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (r > 0) return true;
    if (r < 0 && errno != EINTR) return true;  // let the write report it
  }
}

}  // namespace

void PrinterNap::operator()() {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms_));
  ms_ = std::min(ms_ * 2, 50);
}

int write_fully(int fd, std::string_view bytes, std::size_t& taken, const PrinterPort& port) {
  taken = 0;
  Clock::time_point deadline = Clock::now() + port.timeout();
  bool waited = false;
  bool ready = false;  // poll said the device can take bytes
  PrinterNap nap;
  while (taken < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + taken, bytes.size() - taken);
    if (n > 0) {
      taken += static_cast<std::size_t>(n);
      deadline = Clock::now() + port.timeout();
      ready = false;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    if (!waited) port.before_wait();
    waited = true;
    // A device whose driver cannot be polled says "ready" at once: nap so
    // that the wait does not spin.
    if (ready) nap();
    if (Clock::now() >= deadline || !wait_writable(fd, deadline)) return ETIMEDOUT;
    ready = true;
  }
  return 0;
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

std::string printer_cause(const std::string& what, int err, const PrinterPort& port) {
  if (err != ETIMEDOUT) return cause_of(what, err);
  const long long ms = port.timeout().count();
  const std::string time = ms % 1000 == 0 ? std::to_string(ms / 1000) + " seconds" : std::to_string(ms) + " ms";
  return what + ": no progress for " + time;
}

}  // namespace testbank
