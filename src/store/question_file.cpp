#include "store/question_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/runtime_failure.h"

namespace testbank {

namespace {

constexpr const char* kQuestionFileName = "TESTS.REC";
constexpr const char* kKeyFileName = "TEMP1";
constexpr int kRecordsPerBlock = 256;  // the free-record search reads this many at once

[[noreturn]] void fail(const std::string& where) {
  throw RuntimeFailure(file_error_message(errno), where);
}

// Reads up to size bytes at offset; the bytes past the end of the file stay zero.
void read_at(int fd, char* buf, size_t size, off_t offset, const char* where) {
  std::memset(buf, 0, size);
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(fd, buf + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(where);
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
}

void write_at(int fd, const char* buf, size_t size, off_t offset, const char* where) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::pwrite(fd, buf + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;  // a device that takes nothing and reports no error
      fail(where);
    }
    done += static_cast<size_t>(n);
  }
}

off_t record_offset(int n) { return static_cast<off_t>(n - 1) * kRecordSize; }

bool empty_name_bytes(const char* p) {
  // The first four bytes as a single-precision number equal zero: +0 or -0.
  return p[0] == 0 && p[1] == 0 && p[2] == 0 && (p[3] == 0 || static_cast<unsigned char>(p[3]) == 0x80);
}

// Holds an exclusive lock on the whole file for its lifetime. The lock
// belongs to the open file, not to the process, so two QuestionFile objects
// exclude each other whether they are in two processes or in two threads.
class FileLock {
 public:
  FileLock(int fd, const char* where) : fd_(fd) {
    if (!set(F_WRLCK)) fail(where);
  }
  ~FileLock() { set(F_UNLCK); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  bool set(short type) {
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;  // l_start 0, l_len 0: the whole file, however long it grows
    for (;;) {
      if (::fcntl(fd_, F_OFD_SETLKW, &l) == 0) return true;
      if (errno != EINTR) return false;
    }
  }
  int fd_;
};

// A file descriptor that is closed when it goes out of scope.
struct ScopedFd {
  ScopedFd(int fd, const char* where) : fd(fd) {
    if (fd < 0) fail(where);
  }
  ~ScopedFd() { ::close(fd); }
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;
  int fd;
};

off_t file_size(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 ? st.st_size : 0;
}

}  // namespace

QuestionFile::QuestionFile(std::filesystem::path dir) : dir_(std::move(dir)) {}
QuestionFile::~QuestionFile() { close_all_files(); }

void QuestionFile::close_all_files() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void QuestionFile::open_question_file() {
  close_all_files();
  fd_ = ::open((dir_ / kQuestionFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) fail("open_question_file TESTS.REC");
}

void QuestionFile::read_question(int n) {
  read_at(fd_, area_.data(), kRecordSize, record_offset(n), "read_question TESTS.REC");
}

bool QuestionFile::is_empty_record() const { return empty_name_bytes(area_.data()); }

void QuestionFile::write_question(int n, const QuestionRecord& record) {
  area_ = encode_record(record);
  write_at(fd_, area_.data(), kRecordSize, record_offset(n), "write_question TESTS.REC");
}

// Reads the records in blocks, then leaves the record area holding the last
// record looked at, exactly as reading them one by one would.
int QuestionFile::find_free_record() {
  std::vector<char> block(static_cast<size_t>(kRecordsPerBlock) * kRecordSize);
  for (int first = 1; first <= kLastSearchedRecord; first += kRecordsPerBlock) {
    read_at(fd_, block.data(), block.size(), record_offset(first), "find_free_record TESTS.REC");
    for (int i = 0; i < kRecordsPerBlock && first + i <= kLastSearchedRecord; ++i) {
      if (empty_name_bytes(block.data() + static_cast<size_t>(i) * kRecordSize)) {
        read_question(first + i);
        return first + i;
      }
    }
  }
  read_question(kLastSearchedRecord);
  return 0;
}

int QuestionFile::store_new_question(const QuestionRecord& record) {
  const char* where = "write_question TESTS.REC";
  FileLock lock(fd_, where);
  int n = find_free_record();
  if (n == 0) return 0;
  off_t old_size = file_size(fd_);
  try {
    write_question(n, record);
    if (::fdatasync(fd_) < 0) fail(where);
  } catch (const RuntimeFailure&) {
    // A record that was to extend the file and did not get there whole is
    // taken away again, so no half question is left behind.
    int err = errno;
    if (record_offset(n) >= old_size && ::ftruncate(fd_, old_size) == 0) ::fdatasync(fd_);
    errno = err;
    throw;
  }
  return n;
}

void QuestionFile::store_changed_question(int n, const QuestionRecord& record) {
  const char* where = "write_question TESTS.REC";
  FileLock lock(fd_, where);
  write_question(n, record);
  if (::fdatasync(fd_) < 0) fail(where);
}

std::string QuestionFile::pad_search_key(const std::string& typed) {
  const char* where = "pad_search_key TEMP1";
  close_all_files();
  auto path = dir_ / kKeyFileName;
  std::string field = fit_width(typed, kSearchKeyLength);
  {
    // Truncated first: TEMP1 is one 10-byte record, whatever it held before.
    ScopedFd out(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644), where);
    write_at(out.fd, field.data(), kSearchKeyLength, 0, where);
  }
  ScopedFd in(::open(path.c_str(), O_RDONLY | O_CLOEXEC), where);
  char buf[kSearchKeyLength];
  read_at(in.fd, buf, kSearchKeyLength, 0, where);
  return std::string(buf, kSearchKeyLength);
}

}  // namespace testbank
