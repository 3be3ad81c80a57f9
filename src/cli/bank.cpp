#include "cli/bank.h"

#include <filesystem>

#include "store/question_file.h"

namespace testbank {

std::vector<NumberedRecord> read_bank() {
  std::vector<NumberedRecord> records;
  std::error_code ec;
  auto size = std::filesystem::file_size("TESTS.REC", ec);
  if (ec) return records;
  QuestionFile file(".");
  file.open_question_file();
  int count = static_cast<int>((size + kRecordSize - 1) / kRecordSize);
  ScanReads reads(file);  // a few large reads, each of whole records
  for (int n = 1; n <= count; ++n) {
    reads.read_question(n);
    if (!file.is_empty_record()) records.push_back({n, file.record()});
  }
  file.close_all_files();
  return records;
}

}  // namespace testbank
