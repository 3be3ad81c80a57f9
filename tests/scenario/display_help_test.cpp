// Help from the display screen comes back through the scan to the question.
#include "retrieval_fixture.h"

using namespace testbank;
using namespace testbank::testing;

// Opens help from the second MATH question with either case of the letter, leaves it with F1 and
// x, and checks that the scan comes back to the same record without an extra beep.
TEST(DisplayHelp, BothPagesThenTheSameQuestionAgain) {
  for (const std::string letter : {"h", "H"}) {
    BankScenario s(Bank{question("MATH", "1", "M1"), question("HIST", "1", "H1"), question("MATH", "2", "M2")});
    retrieve(s, "MATH").press(key::right).type(keys_for(letter)).press(key::f(1)).type("x");
    s.run();
    EXPECT_TRUE(s.showed(25, 1, "H")) << letter;
    EXPECT_TRUE(s.showed(25, 1, "I")) << letter;
    EXPECT_EQ(image_shown(s), 'D') << letter;
    EXPECT_EQ(s.text(14, 5, 2), "M2") << letter;
    EXPECT_EQ(s.text(2, 30, 3), " 2 ") << letter << ": help does not move the counter";
    // H1 lies between the two MATH questions, so question 2 is record 3.
    EXPECT_EQ(s.state().retrieval.record_number, 3);
    EXPECT_EQ(s.bells(), kIntroBells);
  }
}
