// Many new questions stored as one step: what an import does.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "base/runtime_failure.h"
#include "store/question_file.h"

namespace testbank {

namespace {

constexpr const char* kWhere = "store_new_questions TESTS.REC";

// The exclusive lock on the whole file, waited for no longer than wait.
class TimedLock {
 public:
  TimedLock(int fd, std::chrono::milliseconds wait) : fd_(fd) {
    auto deadline = std::chrono::steady_clock::now() + wait;
    while (!set(F_WRLCK)) {
      if (errno != EAGAIN && errno != EACCES && errno != EINTR)
        throw RuntimeFailure(file_error_message(errno), kWhere);
      if (std::chrono::steady_clock::now() >= deadline)
        throw RuntimeFailure("Locked by another program", kWhere);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~TimedLock() { set(F_UNLCK); }
  TimedLock(const TimedLock&) = delete;
  TimedLock& operator=(const TimedLock&) = delete;

 private:
  bool set(short type) {
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    return ::fcntl(fd_, F_OFD_SETLK, &l) == 0;
  }
  int fd_;
};

off_t size_of(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw RuntimeFailure(file_error_message(errno), kWhere);
  return st.st_size;
}

}  // namespace

std::vector<int> QuestionFile::store_new_questions(const std::vector<QuestionRecord>& records,
                                                   std::chrono::milliseconds lock_wait) {
  TimedLock lock(fd_, lock_wait);
  const off_t old_size = size_of(fd_);
  std::vector<std::pair<int, RecordBytes>> written;  // each record's bytes before
  std::vector<int> numbers;
  try {
    // Records only ever fill up, so the next free one is after the last.
    int n = 1;
    for (const auto& record : records) {
      while (n <= kLastSearchedRecord) {
        read_question(n);
        if (is_empty_record()) break;
        ++n;
      }
      if (n > kLastSearchedRecord) break;
      written.emplace_back(n, area_);
      write_question(n, record);
      numbers.push_back(n);
    }
    if (::fdatasync(fd_) < 0) throw RuntimeFailure(file_error_message(errno), kWhere);
  } catch (const RuntimeFailure&) {
    int err = errno;
    for (auto it = written.rbegin(); it != written.rend(); ++it) {
      try {
        write_question(it->first, decode_record(it->second));
      } catch (const RuntimeFailure&) {
        // The truncation below still takes back whatever lay past the end.
      }
    }
    if (::ftruncate(fd_, old_size) == 0) ::fdatasync(fd_);
    errno = err;
    throw;
  }
  return numbers;
}

}  // namespace testbank
