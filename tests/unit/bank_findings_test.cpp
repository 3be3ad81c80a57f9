// What check finds in a bank's bytes: each damage once, with its record,
// and nothing in a sound bank.
#include <gtest/gtest.h>

#include "cli/bank_findings.h"
#include "store/question_record.h"

using namespace testbank;

namespace {

// The choices count only for kind "2", and kind "3" gets its blank filled in. Other kinds, even
// invalid ones, still carry a name and a question line, so they differ from an empty record.
std::string record(const std::string& kind, const std::string& answer, const std::string& a = "X",
                   const std::string& b = "Y", const std::string& c = "Z") {
  QuestionRecord q;
  q.database_name = "MATH";
  q.question_type = kind;
  q.line1 = "A QUESTION";
  q.answer = answer;
  if (kind == "2") q.choice_a = a, q.choice_b = b, q.choice_c = c;
  if (kind == "3") q.blank1 = "ANSWER";
  const RecordBytes bytes = encode_record(q);
  return std::string(bytes.data(), bytes.size());
}

const std::string kEmpty(kRecordSize, '\0');

TEST(BankFindings, ASoundBankHasNone) {
  // Either case of an answer, a fill-in without an answer field, empty records at the end.
  const std::string bank = record("1", "T") + record("1", "f") + record("2", "b") + record("3", "") + kEmpty + kEmpty;
  EXPECT_TRUE(bank_findings(bank).empty());
  EXPECT_TRUE(bank_findings("").empty());
}

TEST(BankFindings, EachDamageWithItsRecord) {
  std::string control = record("1", "T");
  control[86 + 4] = '\x1b';  // in question line 1, column 5
  // Nine records give eight findings, because the empty records 3 and 4 are reported together
  // under 3. The cut record has to come last: records are found by their fixed size, and a short
  // one earlier would shift all that follow.
  const std::string bank = record("2", "D") + record("1", "X") + kEmpty + kEmpty + record("2", "A", "X", "") +
                           record("7", "T") + record("", "") + control + record("1", "T").substr(0, 200);
  const std::vector<std::pair<int, std::string>> expected = {
      {1, "a multiple-choice question answered 'D' (A, B or C)"},
      {2, "a true/false question answered 'X' (T or F)"},
      {3, "empty, as are the records up to 4, with questions after it: a retrieval ends here and never shows them"},
      {5, "a multiple-choice question with choice B empty"},
      {6, "kind '7' is none of 1, 2 and 3"},
      {7, "no kind (saved before a kind was given)"},
      {8, "control bytes in the question line 1: 1, the first code 27 at column 5"},
      {9, "cut short: 200 of 354 bytes (the rest reads as code 0)"},
  };
  const auto found = bank_findings(bank);
  // The loop below indexes both lists, so differing sizes must stop the test here.
  ASSERT_EQ(found.size(), expected.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].record, expected[i].first);
    EXPECT_EQ(found[i].what, expected[i].second);
  }
}

}  // namespace
