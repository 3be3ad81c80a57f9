/*
 * Repeats write() until every byte is accepted or a call fails; interrupted calls are retried, and
 * taken tells how far it got.
 */
#include <unistd.h>

#include <cerrno>

#include "console/printer_ports.h"

namespace testbank {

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

}  // namespace testbank
