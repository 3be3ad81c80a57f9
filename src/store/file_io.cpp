/*
 * Wraps the system calls on files so that short transfers and signals are dealt with in one place.
 * Reads throw through fail, while writes, syncs, length changes, renames and removals return an
 * errno, which lets a caller undo its work before it reports. One watcher, shared by the whole
 * process, is told of the changes.
 */
#include "store/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "base/runtime_failure.h"

namespace testbank::store_io {

namespace {
// Not owned: whoever sets it keeps it alive until it is replaced or set to null.
IoWatcher* watcher = nullptr;
}

void set_io_watcher(IoWatcher* w) { watcher = w; }

void fail(const std::string& where) { throw RuntimeFailure(file_error_message(errno), where); }

void read_at(int fd, char* buf, std::size_t size, off_t offset, const char* where) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(fd, buf + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(where);
    // End of the file: a 354-byte read at offset 354 of a 400-byte file gets 46 bytes, and the
    // memset below zeroes the other 308.
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  std::memset(buf + done, 0, size - done);
}

int write_at(int fd, const char* buf, std::size_t size, off_t offset, std::size_t& done) {
  done = 0;
  while (done < size) {
    ssize_t n = ::pwrite(fd, buf + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // Reports just the bytes this pwrite took, so one write_at can reach the watcher in several
    // pieces.
    if (watcher) watcher->wrote(fd, buf + done, static_cast<std::size_t>(n), offset + static_cast<off_t>(done));
    if (n == 0) return EIO;  // a device that takes nothing and reports no error
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

void write_all_at(int fd, const char* buf, std::size_t size, off_t offset, const char* where) {
  std::size_t done = 0;
  if (int err = write_at(fd, buf, size, offset, done)) {
    // fail words its message from errno, so the returned code is put back first.
    errno = err;
    fail(where);
  }
}

off_t file_size(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 ? st.st_size : 0;
}

void sync_directory(const std::string& dir) {
  if (watcher) watcher->directory_synced(dir);
  ScopedFd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (d.fd >= 0) ::fsync(d.fd);
}

int sync_data(int fd) {
  if (::fdatasync(fd) < 0) return errno;
  // Reached only after a sync that succeeded, so the watcher can count the earlier writes as on
  // disk.
  if (watcher) watcher->synced(fd);
  return 0;
}

int set_length(int fd, off_t length) {
  if (::ftruncate(fd, length) < 0) return errno;
  if (watcher) watcher->length_set(fd, length);
  return 0;
}

int rename_file(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) < 0) return errno;
  if (watcher) watcher->renamed(from, to);
  return 0;
}

int remove_file(const std::string& path) {
  if (::unlink(path.c_str()) < 0) return errno;
  if (watcher) watcher->removed(path);
  return 0;
}

}  // namespace testbank::store_io
