#pragma once
// The system calls under QuestionFile: whole reads and writes at an offset
// that retry after signals, a descriptor closed on scope exit, and the
// file-size signal held back while TESTS.REC is written.
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <string>

#include "base/signal_held.h"
#include "store/question_record.h"

namespace testbank::store_io {

// Throws the run-time failure for errno, naming where it happened.
[[noreturn]] void fail(const std::string& where);

// Reads size bytes at offset; bytes past the end of the file read as zero.
void read_at(int fd, char* buf, std::size_t size, off_t offset, const char* where);

// Writes size bytes at offset. Returns 0, or the errno of the write that
// stopped it; done counts the bytes written before that.
int write_at(int fd, const char* buf, std::size_t size, off_t offset, std::size_t& done);

// write_at that throws on a fault.
void write_all_at(int fd, const char* buf, std::size_t size, off_t offset, const char* where);

off_t file_size(int fd);

// fsync of a directory, so that a file created, renamed or removed in it
// stays so after a crash. Errors are not reported: the data itself is synced.
void sync_directory(const std::string& dir);

// fdatasync; returns 0 or the errno.
int sync_data(int fd);
// ftruncate; returns 0 or the errno.
int set_length(int fd, off_t length);
// rename and unlink; each returns 0 or the errno.
int rename_file(const std::string& from, const std::string& to);
int remove_file(const std::string& path);

// What the store asks of the disk, as it asks it: every write, sync, length
// change, rename and removal above goes past the watcher first (when one is
// set), so a test can rebuild each state a power cut could leave.
struct IoWatcher {
  virtual ~IoWatcher() = default;
  virtual void wrote(int fd, const char* buf, std::size_t size, off_t offset) = 0;
  virtual void synced(int fd) = 0;
  virtual void length_set(int fd, off_t length) = 0;
  virtual void renamed(const std::string& from, const std::string& to) = 0;
  virtual void removed(const std::string& path) = 0;
  virtual void directory_synced(const std::string& dir) = 0;
};
void set_io_watcher(IoWatcher* watcher);

// A file descriptor that is closed when it goes out of scope.
struct ScopedFd {
  explicit ScopedFd(int fd) : fd(fd) {}
  ~ScopedFd() {
    if (fd >= 0) ::close(fd);
  }
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;
  int fd;
};

// Holds SIGXFSZ back for this thread while it lives, so that a write past
// a file-size limit (ulimit -f) fails with EFBIG and the store can take its
// record back, instead of the signal ending the program part way through.
// A SIGXFSZ raised meanwhile by our own writes is taken away at the end.
struct FileSizeSignalHeld : SignalHeld {
  FileSizeSignalHeld() : SignalHeld(SIGXFSZ) {}
  ~FileSizeSignalHeld() { discard(); }
};

}  // namespace testbank::store_io

namespace testbank {
// Record n of TESTS.REC begins here.
inline off_t record_offset(int n) { return static_cast<off_t>(n - 1) * kRecordSize; }

// A write of a record's first four bytes (the ones the empty test reads) is
// one copy into the file's cache unless they straddle a page, where a kill
// could cut it between the two pages.
inline bool head_straddles_page(int n) {
  static const long page = ::sysconf(_SC_PAGESIZE);
  return record_offset(n) % page > page - 4;
}
}  // namespace testbank
