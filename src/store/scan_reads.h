#pragma once
// The retrieval scan's reads of TESTS.REC: records come from blocks read
// ahead in the direction the scan moves, each block at once under the
// shared lock, growing from 4 records to 1,024, so a walk or a move far
// through the bank costs a few large reads. The record area is left exactly
// as reading each record on its own would leave it.
#include <sys/stat.h>

#include <ctime>

#include <string>
#include <vector>

namespace testbank {

class QuestionFile;

// The file's last change, at `changed`, lies wholly before `now` (the coarse
// clock, read before the file was), so any later write gives the file a later
// change time: on a file system that keeps times to the nanosecond, the
// change came before the clock's current tick; on one that keeps whole
// seconds (its times have no fraction), a later write in the same second
// would leave the time as it is, so that second must be over.
bool change_is_settled(const timespec& changed, const timespec& now);

// The records read ahead, kept by the question file from one run of the
// scan to the next.
struct ScanBlock {
  std::vector<char> bytes;
  int first = 0, count = 0;  // the records held
  int next_count = 4;        // records in the next read
  int last_read = 0;         // the record read last: the direction of the scan
  struct stat bank {};       // TESTS.REC as it stood when the block was read
  bool keepable = false;     // a later run may use it while TESTS.REC stands so
  void forget();
};

// One run of the scan (one key's move on the display, one question of a
// print-all). A run starts from the block an earlier one read only while
// TESTS.REC is exactly as it was when that block was read (see
// QuestionFile::scan_block_unchanged); any change, by this program or any
// other, drops it and the run reads the file afresh.
class ScanReads {
 public:
  explicit ScanReads(QuestionFile& file);
  ScanReads(const ScanReads&) = delete;
  ScanReads& operator=(const ScanReads&) = delete;
  void read_question(int n);
  // The first record from `from` on, below `last`, that is empty or whose
  // name is key (10 characters); `last` when there is none. The records
  // passed over are looked at in the blocks only: the record area is left
  // alone, for the caller reads the one returned next.
  int next_empty_or_named(int from, int last, const std::string& key);

 private:
  // Makes the block hold record n, read in the direction of the scan.
  void fill(int n);
  const char* at(int n) const;

  QuestionFile& file_;
  ScanBlock& block_;
};

}  // namespace testbank
