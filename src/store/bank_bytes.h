#pragma once
// TESTS.REC as bytes, for the commands that look at or rework the bank as a
// whole (show, check): the file read at once under the shared lock, exactly
// as it stands. Unlike opening the bank for the screens, this neither creates
// the file nor puts right a journal a writer left: check reports those.
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "store/question_record.h"

namespace testbank {

// A bank larger than this is refused rather than read into memory: it is
// far past any record the screens read or store.
inline constexpr std::uintmax_t kLargestBankBytes = 256u << 20;

struct BankBytes {
  bool exists = false;        // TESTS.REC is there
  bool journal_left = false;  // TESTS.JNL is there while no writer is at work
  std::string bytes;
};

// Reads dir/TESTS.REC whole, waiting at most lock_wait for the shared lock.
// A missing file is an empty bank. Throws the run-time failure when the file
// cannot be read or is larger than kLargestBankBytes.
BankBytes read_bank_bytes(const std::filesystem::path& dir, std::chrono::milliseconds lock_wait);

// Record n (from 1) of a bank's bytes: the 354 bytes, those past the end of
// the file as code 0, as every reader of the bank reads them.
RecordBytes record_of(std::string_view bank, int n);
// How many records the bytes hold, a cut last record counted.
int record_count(std::string_view bank);

}  // namespace testbank
