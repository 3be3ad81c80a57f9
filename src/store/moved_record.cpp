// Where a record read for a change stands now: other programs may have
// moved it (a delete moves every later record up) or changed it since.
#include <cstdlib>
#include <cstring>

#include "store/file_io.h"
#include "store/question_file.h"

namespace testbank {

int QuestionFile::record_now_holding(int n, const RecordBytes& as_read) {
  const char* where = "write_question TESTS.REC";
  RecordBytes now{};
  store_io::read_at(fd_, now.data(), kRecordSize, record_offset(n), where);
  if (now == as_read) return n;
  // Only after another program's change: the whole bank, for the nearest copy.
  std::string bank(static_cast<std::size_t>(store_io::file_size(fd_)), '\0');
  store_io::read_at(fd_, bank.data(), bank.size(), 0, where);
  int nearest = 0;
  for (std::size_t offset = 0; offset + kRecordSize <= bank.size(); offset += kRecordSize) {
    const int m = static_cast<int>(offset / kRecordSize) + 1;
    if (std::memcmp(bank.data() + offset, as_read.data(), kRecordSize) == 0 &&
        (nearest == 0 || std::abs(m - n) < std::abs(nearest - n)))
      nearest = m;
  }
  return nearest;
}

}  // namespace testbank
