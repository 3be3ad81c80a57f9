// A store into a fuzzed TESTS.REC (damaged tails, random bytes, records cut
// short): the new question lands whole in one record, and no other byte of
// the file changes; past the old end only zeros come before it.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "base/runtime_failure.h"
#include "fuzz_dir.h"
#include "store/question_file.h"

namespace {

std::string read_all(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace testbank;
  // Nothing from an earlier input (a journal, TEMP1) is left to act on this one.
  for (const auto& entry : std::filesystem::directory_iterator(fuzz::fuzz_dir()))
    std::filesystem::remove_all(entry.path());
  const std::filesystem::path bank = fuzz::write_fuzz_file("TESTS.REC", data, size);
  const std::string before(reinterpret_cast<const char*>(data), size);

  QuestionRecord q;
  q.database_name = "FUZZ";
  q.question_type = "1";
  q.line1 = "A STORED QUESTION";
  q.answer = "T";
  int n = 0;
  {
    QuestionFile file(fuzz::fuzz_dir());
    try {
      file.open_question_file();
      n = file.store_new_question(q);
    } catch (const RuntimeFailure&) {
      return 0;
    }
  }
  const std::string after = read_all(bank);
  if (n == 0) {
    if (after != before) std::abort();  // a full bank is left as it was
    return 0;
  }
  const size_t at = static_cast<size_t>(n - 1) * kRecordSize;
  const RecordBytes stored = encode_record(q);
  if (after.size() < at + kRecordSize) std::abort();
  if (after.compare(at, kRecordSize, stored.data(), kRecordSize) != 0) std::abort();
  for (size_t i = 0; i < after.size(); ++i) {
    if (i >= at && i < at + kRecordSize) continue;
    const char old = i < before.size() ? before[i] : '\0';
    if (after[i] != old) std::abort();
  }
  return 0;
}
