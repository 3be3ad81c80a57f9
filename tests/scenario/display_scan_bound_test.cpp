// A bank in which the scan runs past its bound of 20,000 records without
// meeting the name or an empty record: every move still ends, and the record
// numbers stay within 1 to 20001.
#include "retrieval_fixture.h"

using namespace testbank;
using namespace testbank::testing;

namespace {

constexpr int kBound = 20000;

class ScanBound : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordBytes other = encode_record(question("HIST", "1", "H"));
    std::string bytes;
    bytes.reserve(static_cast<size_t>(kBound) * kRecordSize);
    for (int n = 1; n <= kBound; ++n) bytes.append(other.data(), other.size());
    s.write_file("TESTS.REC", bytes);
  }
  BankScenario s;
};

}  // namespace

TEST_F(ScanBound, PastTheBoundTheLastRecordReadIsShown) {
  retrieve(s, "MATH").run();
  EXPECT_EQ(image_shown(s), 'D');
  EXPECT_EQ(s.text(14, 5, 1), "H");
  EXPECT_EQ(s.text(2, 44, 8), "FOR HIST");
  EXPECT_EQ(s.state().retrieval.record_number, kBound + 1);
  EXPECT_EQ(s.state().retrieval.saved_record_number, kBound + 1);
}

TEST_F(ScanBound, MovesFromThereEnd) {
  struct Case { const char* what; std::vector<std::string> keys; int bells; } cases[] = {
      {"next", {key::right}, 1},
      {"next twice", {key::right, key::right}, 2},
      {"previous", {key::left}, 1},
      {"previous then next", {key::left, key::right}, 2},
  };
  for (const Case& c : cases) {
    BankScenario t;
    t.write_file("TESTS.REC", s.file("TESTS.REC"));
    retrieve(t, "MATH");
    for (const std::string& k : c.keys) t.press(k);
    t.run();
    EXPECT_EQ(image_shown(t), 'D') << c.what;
    EXPECT_EQ(t.bells(), kIntroBells + c.bells) << c.what;
    EXPECT_EQ(t.state().retrieval.record_number, kBound + 1) << c.what;
    EXPECT_EQ(t.state().retrieval.saved_record_number, kBound + 1) << c.what;
  }
}

TEST_F(ScanBound, ChangeIsRefusedWhereNoQuestionIsStored) {
  std::string before = s.file("TESTS.REC");
  retrieve(s, "MATH").type(keys_for("C"));
  s.run();
  EXPECT_EQ(image_shown(s), 'D');
  EXPECT_EQ(s.bells(), kIntroBells + 1);
  EXPECT_EQ(s.file("TESTS.REC"), before);
  EXPECT_EQ(s.state().retrieval.record_number, kBound + 1);
}

// A print-all run that reaches the bound has found nothing of the name: it
// ends there, and the question of another name on the screen is not printed.
TEST_F(ScanBound, PrintAllEndsAtTheBoundWithoutPrinting) {
  retrieve(s, "MATH").type(keys_for("A")).type("1");
  s.run();
  EXPECT_EQ(s.printed(), "");
  EXPECT_FALSE(s.showed(25, 1, "P")) << "no page length was asked for";
  EXPECT_EQ(image_shown(s), 'D');
  EXPECT_EQ(s.text(11, 5, 27), "DONE! TYPE # TO NUMBER PAGE");
  EXPECT_EQ(s.state().retrieval.record_number, kBound + 1);
}
