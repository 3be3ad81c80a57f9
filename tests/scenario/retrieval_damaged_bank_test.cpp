// Retrieval over banks of random bytes: every move ends on a question shown
// exactly as its bytes are stored, control codes included, and nothing
// crashes or loops.
#include <random>

#include "retrieval_fixture.h"

using namespace testbank;
using namespace testbank::testing;

namespace {

std::string random_bank(unsigned seed, int records, bool zero_heads) {
  std::mt19937 random(seed);
  std::string bytes(static_cast<size_t>(records) * kRecordSize + 123, '\0');  // and a cut-off tail
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  if (zero_heads)  // a few records that read as empty
    for (int n = 7; n <= records; n += 11) bytes.replace(static_cast<size_t>(n - 1) * kRecordSize, 4, 4, '\0');
  return bytes;
}

TEST(RetrievalDamagedBank, MovesOverRandomBytesShowEachQuestionAsStored) {
  for (bool zero_heads : {false, true}) {
    for (unsigned seed : {1u, 2u, 3u}) {
      BankScenario s;
      const std::string bank = random_bank(seed, 40, zero_heads);
      s.write_file("TESTS.REC", bank);
      retrieve(s, "?");
      for (int i = 0; i < 30; ++i) s.press(key::right);
      for (int i = 0; i < 12; ++i) s.press(key::left);
      s.run();
      const int shown = s.state().retrieval.saved_record_number;
      const std::string what = "seed " + std::to_string(seed) + (zero_heads ? ", empty records" : "");
      ASSERT_GE(shown, 1) << what;
      ASSERT_LE(shown, 41) << what;
      const std::string stored = (bank + std::string(kRecordSize, '\0')).substr(size_t(shown - 1) * kRecordSize, kRecordSize);
      EXPECT_EQ(s.text(14, 5, 72), stored.substr(86, 72)) << what << ": line 1 of record " << shown;
      EXPECT_EQ(s.text(9, 5, 72), stored.substr(14, 72)) << what << ": the DATA line of record " << shown;
    }
  }
}

}  // namespace
