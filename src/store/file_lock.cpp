#include "store/file_lock.h"

#include <fcntl.h>

#include <cerrno>
#include <thread>

#include "base/runtime_failure.h"
#include "store/file_io.h"

namespace testbank {

namespace {

constexpr std::chrono::milliseconds kRetryEvery{20};

// l_start 0, l_len 0: the whole file, however long it grows. Returns 0 or
// the errno; EAGAIN (or EACCES) when another open file holds it.
int try_lock(int fd, short type) {
  struct flock l {};
  l.l_type = type;
  l.l_whence = SEEK_SET;
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLK, &l) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

}  // namespace

// The lock is tried at once; only while another program holds it is it
// tried again, a few times a second, until the wait is over.
FileLock::FileLock(int fd, LockKind kind, std::chrono::milliseconds wait, const char* where) : fd_(fd) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    int err = try_lock(fd, kind == LockKind::exclusive ? F_WRLCK : F_RDLCK);
    if (err == 0) {
      held_ = true;
      return;
    }
    if (err == ENOLCK) return;
    if (err != EAGAIN && err != EACCES) {
      errno = err;
      store_io::fail(where);
    }
    if (std::chrono::steady_clock::now() >= deadline) throw RuntimeFailure("Locked by another program", where);
    std::this_thread::sleep_for(kRetryEvery);
  }
}

FileLock::~FileLock() { release(); }

void FileLock::release() {
  if (held_) try_lock(fd_, F_UNLCK);
  held_ = false;
}

}  // namespace testbank
