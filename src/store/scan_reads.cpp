/*
 * Serves a scan's records out of a block that the question file owns and that outlives each run.
 * Reading one record and searching ahead both go through fill, which reads the file only when the
 * wanted record lies outside the block. Searching leaves the record area and last_read alone.
 */
#include "store/scan_reads.h"

#include <algorithm>
#include <cstring>

#include "store/file_io.h"
#include "store/question_file.h"

namespace testbank {

bool change_is_settled(const timespec& changed, const timespec& now) {
  if (changed.tv_nsec == 0) return changed.tv_sec < now.tv_sec;
  return changed.tv_sec < now.tv_sec || (changed.tv_sec == now.tv_sec && changed.tv_nsec < now.tv_nsec);
}

namespace {

constexpr int kFirstScanBlock = 4;          // a scan's first read; each next one is 4 times larger
constexpr int kRecordsPerScanBlock = 1024;  // up to that
constexpr const char* kScanWhere = "read_question TESTS.REC";

}  // namespace

void ScanBlock::forget() {
  first = count = last_read = 0;
  next_count = kFirstScanBlock;
  keepable = false;
}

ScanReads::ScanReads(QuestionFile& file) : file_(file), block_(file.scan_) {
  if (block_.count > 0 && !file_.scan_block_unchanged()) block_.forget();
}

void ScanReads::fill(int n) {
  if (n >= block_.first && n < block_.first + block_.count) return;
  int count = block_.next_count;
  block_.next_count = std::min(block_.next_count * 4, kRecordsPerScanBlock);
  int first = n;
  // With last_read 50 and count 16, n = 49 loads records 34-49; n = 3 loads only 1-3.
  if (n < block_.last_read) {  // moving towards record 1: the block ends at n
    first = std::max(1, n - count + 1);
    count = n - first + 1;
  }
  // If that read throws, the old range must not describe overwritten bytes.
  block_.count = 0;  // until the read below has succeeded
  block_.bytes.resize(static_cast<std::size_t>(count) * kRecordSize);
  file_.read_scan_block(block_, record_offset(first), kScanWhere);
  block_.first = first;
  block_.count = count;
}

// The pointer holds only until the next fill, which may resize or overwrite the block.
const char* ScanReads::at(int n) const {
  return block_.bytes.data() + static_cast<std::size_t>(n - block_.first) * kRecordSize;
}

void ScanReads::read_question(int n) {
  fill(n);
  std::memcpy(file_.area_.data(), at(n), kRecordSize);
  file_.area_read_from_ = n;
  block_.last_read = n;
}

int ScanReads::next_empty_or_named(int from, int last, const std::string& key) {
  // A key of another length skips nothing; memcmp would read past a short one.
  if (key.size() != static_cast<std::size_t>(kSearchKeyLength)) return from;
  for (int n = from; n < last; ++n) {
    fill(n);
    const char* p = at(n);
    if (empty_record_head(p) || std::memcmp(p, key.data(), kSearchKeyLength) == 0) return n;
  }
  return last;
}

}  // namespace testbank
