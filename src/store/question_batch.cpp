// Many new questions stored as one step: what an import does.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "base/runtime_failure.h"
#include "store/file_io.h"
#include "store/file_lock.h"
#include "store/question_file.h"

namespace testbank {

namespace {

using namespace store_io;

constexpr const char* kWhere = "store_new_questions TESTS.REC";
constexpr int kHeadLength = 4;  // the bytes the empty test reads

bool empty_head(const RecordBytes& r) {
  return r[0] == 0 && r[1] == 0 && r[2] == 0 && (r[3] == 0 || static_cast<unsigned char>(r[3]) == 0x80);
}

}  // namespace

std::vector<int> QuestionFile::store_new_questions(const std::vector<QuestionRecord>& records,
                                                   std::chrono::milliseconds lock_wait) {
  FileSizeSignalHeld size_limit;
  FileLock lock(fd_, LockKind::exclusive, lock_wait, kWhere);
  if (lock.held() && journal_.present()) journal_.recover(fd_, kWhere);
  const off_t old_size = file_size(fd_);
  std::vector<std::pair<int, RecordBytes>> written;  // each record's bytes before
  std::vector<int> numbers;
  try {
    // Records only ever fill up, so the next free one lies after the last.
    int n = 1;
    RecordBytes old{};
    for (const auto& record : records) {
      for (; n <= kLastSearchedRecord; ++n) {
        read_at(fd_, old.data(), kRecordSize, record_offset(n), kWhere);
        if (empty_head(old)) break;
      }
      if (n > kLastSearchedRecord) break;
      written.emplace_back(n, old);
      area_ = encode_record(record);
      if (lock.held() && head_straddles_page(n)) {
        write_journaled(n, kWhere);  // the old record kept until this one is whole
      } else {
        // The first four bytes last: a record cut short reads as empty.
        write_all_at(fd_, area_.data() + kHeadLength, kRecordSize - kHeadLength, record_offset(n) + kHeadLength, kWhere);
        write_all_at(fd_, area_.data(), kHeadLength, record_offset(n), kWhere);
      }
      numbers.push_back(n++);
    }
    if (::fdatasync(fd_) < 0) fail(kWhere);
  } catch (const RuntimeFailure&) {
    int err = errno;
    for (auto it = written.rbegin(); it != written.rend(); ++it) {
      try {
        restore_record(fd_, it->first, it->second, old_size, kWhere);
      } catch (const RuntimeFailure&) {
        // The others are still put back; the first fault is the one reported.
      }
    }
    errno = err;
    throw;
  }
  return numbers;
}

}  // namespace testbank
