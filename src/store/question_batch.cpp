// Many new questions stored as one step: what an import does.
#include <algorithm>
#include <cerrno>

#include "store/file_io.h"
#include "store/file_lock.h"
#include "store/question_file.h"

namespace testbank {

namespace {

using namespace store_io;

constexpr const char* kWhere = "store_new_questions TESTS.REC";

// The bank's bytes, read whole under the lock held.
std::string whole_bank(int fd, const char* where) {
  std::string bank(static_cast<std::size_t>(file_size(fd)), '\0');
  read_at(fd, bank.data(), bank.size(), 0, where);
  return bank;
}

// The first `wanted` free records of the bank in order, or fewer when
// records 1-9999 run out.
std::vector<int> free_records(const std::string& bank, std::size_t wanted) {
  std::vector<int> numbers;
  for (int n = 1; n <= kLastNewQuestionRecord && numbers.size() < wanted; ++n) {
    const auto at = static_cast<std::size_t>(record_offset(n));
    if (at >= bank.size() || empty_record_head(bank.data() + at)) numbers.push_back(n);
  }
  return numbers;
}

}  // namespace

int QuestionFile::free_records_for(int wanted, std::chrono::milliseconds lock_wait) {
  constexpr const char* where = "free_records_for TESTS.REC";
  FileLock lock(fd_, LockKind::shared, lock_wait, where);
  return static_cast<int>(free_records(whole_bank(fd_, where), static_cast<std::size_t>(wanted)).size());
}

std::vector<int> QuestionFile::store_new_questions(const std::vector<QuestionRecord>& records,
                                                   std::chrono::milliseconds lock_wait,
                                                   const std::function<bool()>& go_on) {
  area_read_from_ = 0;
  FileSizeSignalHeld size_limit;
  FileLock lock(fd_, LockKind::exclusive, lock_wait, kWhere);
  recover_locked(lock, kWhere);
  std::string bank = whole_bank(fd_, kWhere);
  const auto old_length = bank.size();
  // The free records in order, one for each question while they last.
  std::vector<int> numbers = free_records(bank, records.size());
  if (numbers.empty()) return numbers;
  // One edit from the first free record to the end of the last one.
  const auto first = static_cast<std::size_t>(record_offset(numbers.front()));
  const auto end = static_cast<std::size_t>(record_offset(numbers.back())) + kRecordSize;
  bank.resize(std::max(end, old_length), '\0');
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    area_ = encode_record(records[i]);
    std::copy(area_.begin(), area_.end(), bank.begin() + record_offset(numbers[i]));
  }
  RangeEdit edit{first, bank.substr(first, end - first), std::max<std::uint64_t>(end, old_length)};
  const Guard guard = lock.held() ? Guard::journal : Guard::head_last;
  if (!change_bank(edit, guard, kWhere, go_on)) return {};
  return numbers;
}

}  // namespace testbank
