#include "store/file_lock.h"

#include <fcntl.h>

#include <cerrno>

#include "store/file_io.h"

namespace testbank {

namespace {

// l_start 0, l_len 0: the whole file, however long it grows.
int set_lock(int fd, short type) {
  struct flock l {};
  l.l_type = type;
  l.l_whence = SEEK_SET;
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLKW, &l) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

}  // namespace

FileLock::FileLock(int fd, LockKind kind, const char* where) : fd_(fd) {
  int err = set_lock(fd, kind == LockKind::exclusive ? F_WRLCK : F_RDLCK);
  if (err == 0) {
    held_ = true;
  } else if (err != ENOLCK) {
    errno = err;
    store_io::fail(where);
  }
}

FileLock::~FileLock() { release(); }

void FileLock::release() {
  if (held_) set_lock(fd_, F_UNLCK);
  held_ = false;
}

}  // namespace testbank
