/*
 * Loads TESTS.REC whole into memory and cuts single records out of those bytes. read_bank_bytes
 * takes the shared lock before it looks for a journal, measures the file and reads it, so that all
 * three see the same state. The other two functions work on the bytes alone, with no file or lock.
 */
#include "store/bank_bytes.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/runtime_failure.h"
#include "store/bank_records.h"
#include "store/file_io.h"
#include "store/file_lock.h"
#include "store/undo_journal.h"

namespace testbank {

namespace {

using namespace store_io;

constexpr const char* kWhere = "read_bank TESTS.REC";

}  // namespace

BankBytes read_bank_bytes(const std::filesystem::path& dir, std::chrono::milliseconds lock_wait) {
  BankBytes bank;
  ScopedFd in(::open((dir / "TESTS.REC").c_str(), O_RDONLY | O_CLOEXEC));
  if (in.fd < 0) {
    if (errno == ENOENT) return bank;
    fail(kWhere);
  }
  bank.exists = true;
  // Declared after the descriptor and so destroyed before it: the unlock still finds the file
  // open.
  FileLock lock(in.fd, LockKind::shared, lock_wait, kWhere);
  // Under the shared lock no writer is at work: a journal there was left.
  UndoJournal journal;
  journal.attach_to(dir / "TESTS.REC", in.fd);
  bank.journal_left = journal.present();
  const off_t size = file_size(in.fd);
  if (static_cast<std::uintmax_t>(size) > kLargestBankBytes)
    throw RuntimeFailure("TESTS.REC is " + std::to_string(size) + " bytes, more than any bank holds", kWhere);
  bank.bytes.resize(static_cast<std::size_t>(size));
  read_at(in.fd, bank.bytes.data(), bank.bytes.size(), 0, kWhere);
  return bank;
}

RecordBytes record_of(std::string_view bank, int n) {
  RecordBytes r{};
  const std::size_t offset = static_cast<std::size_t>(n - 1) * kRecordSize;
  // With 400 bytes, record 2 starts at 354: 46 bytes are copied and the other 308 stay zero.
  if (offset < bank.size()) {
    const std::size_t length = std::min<std::size_t>(kRecordSize, bank.size() - offset);
    std::memcpy(r.data(), bank.data() + offset, length);
  }
  return r;
}

int record_count(std::string_view bank) { return records_in_file(bank.size()); }

}  // namespace testbank
