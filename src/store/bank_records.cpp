/*
 * Walks the bank through a QuestionFile, handing each record to a callback that can end the walk
 * early.
 */
#include "store/bank_records.h"

#include "store/bank_bytes.h"

namespace testbank {

int records_in_file(std::uintmax_t size) {
  // Rounds up: 355 bytes give 708 / 354 = 2 records, 0 bytes give 0.
  return static_cast<int>((size + kRecordSize - 1) / kRecordSize);
}

bool read_bank_records(const std::filesystem::path& dir,
                       const std::function<bool(const BankRecord&)>& visit) {
  // Asked before the open, so that a missing file ends here.
  std::error_code ec;
  const auto size = std::filesystem::file_size(dir / "TESTS.REC", ec);
  if (ec) return false;
  QuestionFile file(dir);
  file.open_question_file();
  const int count = records_in_file(size);
  ScanReads reads(file);
  for (int n = 1; n <= count; ++n) {
    reads.read_question(n);
    if (!visit({n, file.is_empty_record(), file.record()})) break;
  }
  file.close_all_files();
  return true;
}

}  // namespace testbank
