#include "store/question_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "base/file_state.h"
#include "base/owned_links.h"
#include "base/replace_file.h"
#include "base/runtime_failure.h"
#include "store/file_io.h"
#include "store/file_lock.h"

namespace testbank {

namespace {

using namespace store_io;

constexpr const char* kQuestionFileName = "TESTS.REC";
constexpr const char* kKeyFileName = "TEMP1";
constexpr const char* kStoreWhere = "write_question TESTS.REC";
constexpr const char* kReadWhere = "read_question TESTS.REC";
constexpr int kRecordsPerBlock = 256;  // the free-record search reads this many at once

}  // namespace

QuestionFile::QuestionFile(std::filesystem::path dir) : dir_(std::move(dir)) {}
QuestionFile::~QuestionFile() { close_all_files(); }

void QuestionFile::close_all_files() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  scan_.forget();
}

void QuestionFile::open_question_file() {
  const char* where = "open_question_file TESTS.REC";
  close_all_files();
  std::filesystem::path refused;
  const auto bank = follow_owned_links(dir_ / kQuestionFileName, refused);
  if (bank.empty()) throw RuntimeFailure(refused_link_message(refused), where);
  fd_ = ::open(bank.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd_ < 0) fail(where);
  local_disk_ = on_local_disk(fd_);
  journal_.attach_to(bank, fd_);
  if (journal_.present()) recover_unlocked_write(where);
}

void QuestionFile::recover_locked(const FileLock& lock, const char* where) {
  if (!lock.held() || !journal_.present()) return;
  scan_.forget();
  journal_.recover(fd_, where);
}

// Without locks a journal may belong to a writer still at work, whose
// record it would take back after its store returned: it is left alone.
void QuestionFile::recover_unlocked_write(const char* where) {
  FileLock lock(fd_, LockKind::exclusive, lock_wait_, where);
  if (!lock.held()) return;
  scan_.forget();
  journal_.recover(fd_, where);
}

bool QuestionFile::read_locked(char* buf, std::size_t size, off_t offset, const char* where, struct stat* bank) {
  for (;;) {
    FileLock lock(fd_, LockKind::shared, lock_wait_, where);
    // Under the shared lock no writer is at work: a journal there was left
    // by one that stopped, and its record is put right before it is read.
    if (!lock.held() || !journal_.present()) {
      if (bank && ::fstat(fd_, bank) != 0) fail(where);
      read_at(fd_, buf, size, offset, where);
      return lock.held();
    }
    lock.release();
    recover_unlocked_write(where);
  }
}

void QuestionFile::read_question(int n) {
  area_read_from_ = 0;
  read_locked(area_.data(), kRecordSize, record_offset(n), kReadWhere);
  area_read_from_ = n;
}

// A block may serve a later run only where any change to TESTS.REC after
// its read leaves the file in another state as fstat tells it: read under
// the lock (a testbank writer, here or in another process, writes only
// after the read), on a disk of this machine (a network file system may
// answer from its cache), and with the file's last change settled (see
// change_is_settled), so that any later write, by whatever program, gives
// the file a later change time (which no program can set back).
void QuestionFile::read_scan_block(ScanBlock& block, off_t offset, const char* where) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  const bool locked = read_locked(block.bytes.data(), block.bytes.size(), offset, where, &block.bank);
  block.keepable = locked && local_disk_ && change_is_settled(block.bank.st_ctim, now);
}

bool QuestionFile::scan_block_unchanged() const {
  struct stat now {};
  return scan_.keepable && ::fstat(fd_, &now) == 0 && same_file_state(scan_.bank, now);
}

bool QuestionFile::is_empty_record() const { return empty_record_head(area_.data()); }

// Reads the records in blocks, then leaves the record area holding the last
// record looked at, exactly as reading them one by one would. The caller
// holds the exclusive lock.
int QuestionFile::find_free_record() {
  const char* where = "find_free_record TESTS.REC";
  area_read_from_ = 0;
  block_.resize(static_cast<std::size_t>(kRecordsPerBlock) * kRecordSize);
  for (int first = 1; first <= kLastNewQuestionRecord; first += kRecordsPerBlock) {
    read_at(fd_, block_.data(), block_.size(), record_offset(first), where);
    for (int i = 0; i < kRecordsPerBlock && first + i <= kLastNewQuestionRecord; ++i) {
      const char* at = block_.data() + static_cast<std::size_t>(i) * kRecordSize;
      if (empty_record_head(at)) {
        std::memcpy(area_.data(), at, kRecordSize);
        return first + i;
      }
    }
  }
  read_at(fd_, area_.data(), kRecordSize, record_offset(kLastNewQuestionRecord), where);
  return 0;
}

int QuestionFile::store_new_question(const QuestionRecord& record) {
  FileSizeSignalHeld size_limit;
  FileLock lock(fd_, LockKind::exclusive, lock_wait_, kStoreWhere);
  recover_locked(lock, kStoreWhere);
  return store_new_locked(record, lock);
}

int QuestionFile::store_new_locked(const QuestionRecord& record, const FileLock& lock) {
  int n = find_free_record();
  if (n == 0) return 0;
  area_ = encode_record(record);
  // A new question over an empty record is safe written head last, but for
  // first four bytes split over two pages, which one write may leave half
  // done: then the old record is kept in the journal.
  const auto offset = static_cast<std::uint64_t>(record_offset(n));
  const auto length = std::max<std::uint64_t>(static_cast<std::uint64_t>(file_size(fd_)), offset + kRecordSize);
  const Guard guard = lock.held() && head_straddles_page(n) ? Guard::journal : Guard::head_last;
  change_bank({offset, std::string(area_.data(), kRecordSize), length}, guard, kStoreWhere);
  return n;
}

int QuestionFile::store_changed_question(int n, const QuestionRecord& record) {
  FileSizeSignalHeld size_limit;
  FileLock lock(fd_, LockKind::exclusive, lock_wait_, kStoreWhere);
  recover_locked(lock, kStoreWhere);
  if (area_read_from_ == n && (n = record_now_holding(n, area_)) == 0) return store_new_locked(record, lock);
  area_read_from_ = 0;
  area_ = encode_record(record);
  const auto offset = static_cast<std::uint64_t>(record_offset(n));
  const auto length = std::max<std::uint64_t>(static_cast<std::uint64_t>(file_size(fd_)), offset + kRecordSize);
  // Without locks no journal is kept (another program could not tell it
  // from one left by a writer that stopped): written head last instead.
  change_bank({offset, std::string(area_.data(), kRecordSize), length},
              lock.held() ? Guard::journal : Guard::head_last, kStoreWhere);
  return n;
}

// TEMP1 is written whole under a scratch name and renamed into place. In a
// directory where no new file can be made, it is written over where it
// stands (never through a link), as ten bytes in one write.
std::string QuestionFile::pad_search_key(const std::string& typed) {
  const char* where = "pad_search_key TEMP1";
  close_all_files();
  const std::string field = fit_width(typed, kSearchKeyLength);
  const auto path = dir_ / kKeyFileName;
  FileSizeSignalHeld size_limit;
  int err = replace_file(path, std::string_view(field.data(), kSearchKeyLength));
  if (err == 0) return field;
  errno = err;
  if (err != EACCES && err != EPERM && err != EROFS) fail(where);
  ScopedFd in_place(::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (in_place.fd < 0) fail(where);
  write_all_at(in_place.fd, field.data(), kSearchKeyLength, 0, where);
  if (::ftruncate(in_place.fd, kSearchKeyLength) < 0) fail(where);
  return field;
}

}  // namespace testbank
