// Moving through the retrieved questions with the display keys.
#include "retrieval_fixture.h"

using namespace testbank;
using namespace testbank::testing;

namespace {

// Queues display keys after a retrieval, runs them, and checks the question line, the counter and
// the record number that remain. The counter counts the questions passed in this retrieval while
// record_number is the place in the file, so the two part as soon as records of other names are
// skipped. Beeps are compared with kIntroBells, the count of a run in which no key is refused.
// Some tests build a bank of their own where the shared one has no fitting gap or edge.
class DisplayMoves : public ::testing::Test {
 protected:
  std::string line1() const { return s.text(14, 5, 2); }
  // MATH stands at records 2, 4 and 5, so moving by name has to step over HIST in both directions.
  BankScenario s{Bank{question("HIST", "1", "H1"), question("MATH", "1", "M1"), question("HIST", "1", "H2"),
                      question("MATH", "2", "M2"), question("MATH", "3", "M3")}};
};

}  // namespace

TEST_F(DisplayMoves, NextAndPreviousStepThroughTheQuestionsOfTheName) {
  // The moves go M1, M2, M3 and back to M2, which is question 2 at record 4.
  retrieve(s, "MATH").press(key::right).press(key::right).press(key::left);
  s.run();
  EXPECT_TRUE(s.showed(14, 5, "M3"));
  EXPECT_EQ(line1(), "M2");
  EXPECT_EQ(s.text(2, 30, 3), " 2 ");
  EXPECT_EQ(s.text(6, 32, 16), "MULTIPLE CHOICE!");
  EXPECT_EQ(s.state().retrieval.record_number, 4);
  EXPECT_EQ(s.state().retrieval.saved_record_number, 4);
  EXPECT_EQ(s.bells(), kIntroBells);
}

TEST_F(DisplayMoves, NextOnTheLastQuestionBeepsOnceAndShowsItAgain) {
  // Two moves reach M3 at record 5; the third finds no further MATH and must leave counter and
  // record as they were.
  retrieve(s, "MATH").press(key::right).press(key::right).press(key::right);
  s.run();
  EXPECT_EQ(line1(), "M3");
  EXPECT_EQ(s.text(2, 30, 3), " 3 ");
  EXPECT_EQ(s.bells(), kIntroBells + 1);
  EXPECT_EQ(s.state().retrieval.record_number, 5);
}

TEST_F(DisplayMoves, PreviousOnTheFirstQuestionBeepsAndNeverCountsBelowOne) {
  // Record 1 exists but is HIST, so both searches backwards fail, and the scan has to return to
  // record 2.
  retrieve(s, "MATH").press(key::left).press(key::left);
  s.run();
  EXPECT_EQ(line1(), "M1");
  EXPECT_EQ(s.text(2, 30, 3), " 1 ");
  EXPECT_EQ(s.bells(), kIntroBells + 2);
  EXPECT_EQ(s.state().retrieval.record_number, 2);
}

TEST_F(DisplayMoves, PreviousOnRecordOneBeepsAndShowsItAgain) {
  // Here the first question of the name is record 1 itself, so the second move back meets the
  // start of the file instead of another name.
  BankScenario t(Bank{question("MATH", "1", "M1"), question("MATH", "1", "M2")});
  retrieve(t, "MATH").press(key::right).press(key::left).press(key::left);
  t.run();
  EXPECT_EQ(t.text(14, 5, 2), "M1");
  EXPECT_EQ(t.text(2, 30, 3), " 1 ");
  EXPECT_EQ(t.bells(), kIntroBells + 1);
  EXPECT_EQ(t.state().retrieval.record_number, 1);
}

TEST_F(DisplayMoves, KeysAreTakenByTheirLastCharacter) {
  // The arrows arrive as scan codes: left shares K with the letter and both go back, but right
  // shares M and a plain M leaves the display. Up and down share H and P, yet they beep and open
  // neither help nor printing.
  struct Case { std::string key; std::string shown; int bells; char image; } cases[] = {
      {key::right, "M3", 0, 'D'},  {key::alt_f6, "M3", 0, 'D'},
      {key::left, "M1", 0, 'D'},   {key::alt_f4, "M1", 0, 'D'},
      {"K", "M1", 0, 'D'},         {"k", "M1", 0, 'D'},
      {key::up, "M2", 1, 'D'},     {key::down, "M2", 1, 'D'},
      {key::f(1), "M2", 1, 'D'},   {"X", "M2", 1, 'D'},
      {"\r", "M2", 1, 'D'},        {"Y", "M2", 1, 'D'},
      {"M", "", 0, 'K'},           {"m", "", 0, 'K'},
  };
  for (const Case& c : cases) {
    BankScenario t(Bank{question("MATH", "1", "M1"), question("MATH", "1", "M2"), question("MATH", "1", "M3")});
    // The key under test is pressed on M2, the middle question, so a move either way has somewhere
    // to go.
    retrieve(t, "MATH").press(key::right).press(keys_for(c.key));
    t.run();
    EXPECT_EQ(image_shown(t), c.image) << "key " << c.key;
    if (!c.shown.empty()) {
      EXPECT_EQ(t.text(14, 5, 2), c.shown) << "key " << c.key;
    }
    EXPECT_EQ(t.bells(), kIntroBells + c.bells) << "key " << c.key;
  }
}

TEST_F(DisplayMoves, AnEmptyRecordEndsTheQuestionsOfTheName) {
  // M2 at record 3 cannot be reached, because the scan takes the empty record 2 as the end of the
  // bank.
  BankScenario t(Bank{question("MATH", "1", "M1"), std::nullopt, question("MATH", "1", "M2")});
  retrieve(t, "MATH").press(key::right);
  t.run();
  EXPECT_EQ(t.text(14, 5, 2), "M1");
  EXPECT_EQ(t.text(2, 30, 3), " 1 ");
  EXPECT_EQ(t.bells(), kIntroBells + 1);
}

TEST_F(DisplayMoves, AllRecordsStepsThroughEveryName) {
  for (const std::string typed : {"?", "?   "}) {
    BankScenario t(Bank{question("HIST", "1", "H1"), question("MATH", "1", "M1"), question("ART", "1", "A1")});
    retrieve(t, typed);
    t.run();
    EXPECT_EQ(t.text(14, 5, 2), "H1") << "[" << typed << "]";
    EXPECT_EQ(t.text(2, 44, 15), "FOR ALL RECORDS");
    EXPECT_TRUE(t.state().retrieval.all_records);
  }
  retrieve(s, "?").press(key::right).press(key::right).press(key::right);
  s.run();
  EXPECT_TRUE(s.showed(14, 5, "M1"));
  EXPECT_TRUE(s.showed(14, 5, "H2"));
  EXPECT_EQ(line1(), "M2");
  EXPECT_EQ(s.text(2, 30, 3), " 4 ");
  EXPECT_EQ(s.text(2, 44, 15), "FOR ALL RECORDS");
  // The search key follows the question on display, padded to ten characters, although the
  // retrieval was for all records.
  EXPECT_EQ(s.state().retrieval.search_key, "MATH      ");
}

TEST_F(DisplayMoves, AllRecordsWalkEndsAtTheLastAndGoesBack) {
  retrieve(s, "?");
  // Four presses walk from record 1 to 5 and the fifth beeps; the move back then shows record 4.
  for (int i = 0; i < 5; ++i) s.press(key::right);
  s.press(key::left);
  s.run();
  EXPECT_EQ(line1(), "M2");
  EXPECT_EQ(s.text(2, 30, 3), " 4 ");
  EXPECT_EQ(s.bells(), kIntroBells + 1);
}

TEST_F(DisplayMoves, PrintAllIsRefusedForAllRecords) {
  for (const char* k : {"a", "A"}) {
    BankScenario t(Bank{question("MATH", "1", "M1")});
    retrieve(t, "?").press(k);
    t.run();
    EXPECT_EQ(t.bells(), kIntroBells + 1) << k;
    EXPECT_EQ(image_shown(t), 'D');
    EXPECT_EQ(t.state().retrieval.print_all_state, PrintAllState::none);
    EXPECT_EQ(t.printed(), "");
  }
}

TEST_F(DisplayMoves, NAsksForANewNameWithoutEndingTheTest) {
  // The first n asks for the name, and the second, after HIST, declines a new test, which is why
  // the title TEST1 survives.
  retrieve(s, "MATH", "Y").line(keys_for("TEST1")).press(key::right).type("n").line(keys_for("HIST")).type("n");
  s.run();
  EXPECT_EQ(image_shown(s), 'D');
  EXPECT_EQ(line1(), "H1");
  EXPECT_EQ(s.text(2, 44, 14), "FOR HIST      ");
  EXPECT_EQ(s.text(2, 30, 3), " 1 ");
  EXPECT_EQ(s.state().test.test_title, "TEST1");
}

TEST_F(DisplayMoves, QEndsTheProgram) {
  for (const char* k : {"q", "Q"}) {
    BankScenario t(Bank{question("MATH", "1", "M1")});
    retrieve(t, "MATH").press(k);
    RunResult r = t.run();
    EXPECT_TRUE(r.ended) << k;
    EXPECT_EQ(r.status, 0);
  }
}
