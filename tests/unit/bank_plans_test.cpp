// The changes delete, rename and check --repair plan, on banks written as a
// letter per record ('A' a question named A, '.' an empty record), and the
// record numbers typed for them.
#include <gtest/gtest.h>

#include "cli/arguments.h"
#include "cli/bank_edit.h"
#include "cli/bank_plans.h"
#include "cli/record_numbers.h"
#include "store/bank_bytes.h"

using namespace testbank;

namespace {

std::string question(char name) {
  QuestionRecord q;
  q.database_name = std::string(1, name);
  q.question_type = "1";
  q.line1 = std::string("QUESTION ") + name;
  q.answer = "T";
  const RecordBytes b = encode_record(q);
  return std::string(b.data(), b.size());
}

std::string bank(const std::string& letters) {
  std::string out;
  for (char c : letters) out += c == '.' ? std::string(kRecordSize, '\0') : question(c);
  return out;
}

// The bank back as letters; each record must be whole and as written.
std::string letters(const std::string& bytes) {
  std::string out;
  for (int n = 1; n <= record_count(bytes); ++n) {
    const RecordBytes r = record_of(bytes, n);
    const std::string rec(r.data(), r.size());
    if (empty_record_head(r.data())) out += '.';
    else if (rec == question(rec[0])) out += rec[0];
    else out += '?';
  }
  return out;
}

TEST(BankPlans, DeleteMovesEveryLaterRecordUpInOrder) {
  struct Case {
    std::string before;
    std::vector<int> removed;
    std::string after;
  } cases[] = {
      {"ABCDE", {1}, "BCDE"},
      {"ABCDE", {5}, "ABCD"},
      {"ABCDE", {2, 4}, "ACE"},
      {"AB.CD", {1, 2}, ".CD"},  // an empty record stays where the order puts it
      {"ABC", {1, 2, 3}, ""},
  };
  for (const auto& c : cases) {
    const std::string after = bank_without(bank(c.before), c.removed);
    EXPECT_EQ(letters(after), c.after) << c.before;
    EXPECT_EQ(after.size(), c.after.size() * kRecordSize) << c.before;
  }
}

TEST(BankPlans, DeleteKeepsACutLastRecordAsItStandsOrDropsIt) {
  const std::string cut = bank("ABC").substr(0, 2 * kRecordSize + 100);
  const std::string after = bank_without(cut, {1});
  EXPECT_EQ(after, cut.substr(kRecordSize));
  EXPECT_EQ(bank_without(cut, {3}), bank("AB"));
}

TEST(BankPlans, MovedRunsSayWhichRecordsMoveAndBy) {
  const auto runs = moved_runs({2, 3, 6}, 9);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].first, 4);
  EXPECT_EQ(runs[0].last, 5);
  EXPECT_EQ(runs[0].by, 2);
  EXPECT_EQ(runs[1].first, 7);
  EXPECT_EQ(runs[1].last, 9);
  EXPECT_EQ(runs[1].by, 3);
  EXPECT_TRUE(moved_runs({9}, 9).empty());
}

TEST(BankPlans, RenameChangesOnlyTheNameOfTheRecordsGiven) {
  const std::string before = bank("AAB");
  const std::string after = bank_renamed(before, {1, 3}, "NEW NAME  ");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(0, 10), "NEW NAME  ");
  EXPECT_EQ(after.substr(10, kRecordSize - 10), before.substr(10, kRecordSize - 10));
  EXPECT_EQ(after.substr(kRecordSize, kRecordSize), before.substr(kRecordSize, kRecordSize));
  EXPECT_EQ(after.substr(2 * kRecordSize, 10), "NEW NAME  ");
  // A record cut inside its name keeps its length.
  const std::string cut = before.substr(0, kRecordSize + 6);
  EXPECT_EQ(bank_renamed(cut, {2}, "NEW NAME  "), before.substr(0, kRecordSize) + "NEW NA");
}

TEST(BankPlans, RepairTakesOutEmptyRecordsBeforeQuestionsAndAnEmptyCutRecord) {
  struct Case {
    std::string before;
    std::size_t cut_bytes;  // bytes of a cut last record, 0 for none
    std::string after;
    std::vector<int> removed_empty;
    int cut_record;
  } cases[] = {
      {"A..B.C..", 0, "ABC..", {2, 3, 5}, 0},  // empty records after the last question stay
      {"AB", 0, "AB", {}, 0},
      {"A.B.", 100, "AB", {2}, 4},            // the cut record held no question
      {"A.B", 100, "A", {2}, 0},              // B is cut: it moves up and stays as it stands
  };
  for (const auto& c : cases) {
    std::string before = bank(c.before);
    if (c.cut_bytes) before.resize(before.size() - kRecordSize + c.cut_bytes);
    const BankRepair repair = repaired_bank(before);
    EXPECT_EQ(repair.removed_empty, c.removed_empty) << c.before;
    EXPECT_EQ(repair.cut_record, c.cut_record) << c.before;
    if (c.cut_bytes && !c.cut_record) {
      EXPECT_EQ(repair.bytes, bank(c.after) + before.substr(before.size() - c.cut_bytes)) << c.before;
    } else {
      EXPECT_EQ(repair.bytes, bank(c.after)) << c.before;
    }
  }
}

// The edit handed to the store starts at the first record that differs and
// carries everything from there to the new end.
TEST(BankPlans, TheEditStartsAtTheFirstRecordThatChanges) {
  const std::string before = bank("ABCDE");
  struct Case {
    std::string after;
    std::uint64_t offset;
  } cases[] = {
      {bank_without(before, {1}), 0},
      {bank_without(before, {4}), 3 * kRecordSize},
      {bank_without(before, {5}), 4 * kRecordSize},
      {bank_renamed(before, {3}, "X         "), 2 * kRecordSize},
  };
  for (const auto& c : cases) {
    const RangeEdit edit = edit_between(before, c.after);
    EXPECT_EQ(edit.offset, c.offset);
    EXPECT_EQ(edit.new_length, c.after.size());
    EXPECT_EQ(before.substr(0, edit.offset) + edit.bytes, c.after);
  }
}

TEST(RecordNumbers, NumbersAndRangesAndWhatIsRefused) {
  const auto r = parse_record_range("12-15");
  EXPECT_EQ(r.first, 12);
  EXPECT_EQ(r.last, 15);
  EXPECT_EQ(parse_record_range("7").last, 7);
  EXPECT_EQ(records_in(parse_record_ranges({"5", "3-6", "1"})), (std::vector<int>{1, 3, 4, 5, 6}));
  for (const char* bad : {"", "0", "-3", "3-", "+3", "x", "3-x", "1-2-3", "9999999999", "15-12", "2 "})
    EXPECT_THROW(parse_record_range(bad), UsageError) << "'" << bad << "'";
  EXPECT_EQ(out_of_range(parse_record_ranges({"3-5"}), 5), "");
  EXPECT_NE(out_of_range(parse_record_ranges({"3-6"}), 5).find("record 6 (of '3-6') is out of range"),
            std::string::npos);
}

}  // namespace
