// When a print-all run has ended, the scan stands on the empty record that
// ended it while the display still shows the last question printed. Change
// mode and help must work on the question on display, not on that record.
#include "retrieval_fixture.h"

using namespace testbank;
using namespace testbank::testing;
using namespace std::string_literals;  // "1"s: GCC 12 warns wrongly on assigning a plain literal

namespace {

class AfterPrintAll : public ::testing::Test {
 protected:
  // The display of M2, the last question, as a print-all run leaves it.
  void SetUp() override {
    retrieve(s, "MATH").press(key::right);
    s.run();
    ASSERT_EQ(s.text(14, 5, 2), "M2");
    SessionState& st = s.state();
    st.retrieval.print_all_state = PrintAllState::begun;
    st.retrieval.record_number = 3;
    set_mode(st, Mode::none);
    s.app().files.read_question(3);
    bells_before = s.bells();
  }
  BankScenario s{Bank{question("MATH", "1", "M1"), question("MATH", "2", "M2")}};
  int bells_before = 0;
};

}  // namespace

TEST_F(AfterPrintAll, ChangeModeLoadsTheQuestionOnDisplay) {
  const std::string before = s.file("TESTS.REC");
  s.type(keys_for("C"));
  s.run(Next{Op::display_commands});
  EXPECT_EQ(image_shown(s), 'L');
  EXPECT_EQ(s.text(3, 46, 10), "MATH      ");
  EXPECT_EQ(s.text(14, 5, 2), "M2");
  EXPECT_EQ(s.state().question.question_type, "2");

  s.line(keys_for("S")).type(keys_for("S"));
  s.run(Next{Op::field_step, 1});
  EXPECT_EQ(s.file("TESTS.REC"), before) << "the question is written back as it was";
  EXPECT_EQ(image_shown(s), 'D');
  EXPECT_EQ(s.text(14, 5, 2), "M2");
}

TEST_F(AfterPrintAll, HelpComesBackToTheQuestionOnDisplay) {
  s.type(keys_for("H")).type("xx");
  s.run(Next{Op::display_commands});
  EXPECT_EQ(image_shown(s), 'D');
  EXPECT_EQ(s.text(14, 5, 2), "M2");
  EXPECT_EQ(s.text(11, 5, 27), "DONE! TYPE # TO NUMBER PAGE");
  EXPECT_EQ(s.state().retrieval.record_number, 2);
  EXPECT_EQ(s.state().retrieval.saved_record_number, 2);
  EXPECT_EQ(s.bells(), bells_before);

  s.press(key::right).press(key::left);  // both moves end: next beeps, previous goes back
  s.run(Next{Op::display_commands});
  EXPECT_TRUE(s.showed(14, 5, "M2"));
  EXPECT_EQ(s.text(14, 5, 2), "M1");
  EXPECT_EQ(s.bells(), bells_before + 1);
}

TEST_F(AfterPrintAll, PreviousShowsTheLastQuestionAgainOneLower) {
  s.press(key::left);
  s.run(Next{Op::display_commands});
  EXPECT_EQ(s.text(14, 5, 2), "M2");
  EXPECT_EQ(s.text(2, 30, 3), " 1 ");
  s.press(key::left);
  s.run(Next{Op::display_commands});
  EXPECT_EQ(s.text(14, 5, 2), "M1");
  EXPECT_EQ(s.bells(), bells_before);
}
