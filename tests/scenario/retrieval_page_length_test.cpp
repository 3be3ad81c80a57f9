// The page-length choice on PICKPRTR.000, as the printing of a question runs it.
#include "retrieval/page_length_choice.h"
#include "retrieval_fixture.h"

using namespace testbank;
using namespace testbank::testing;

// The choice is called directly, without the intro, so the expected bell count is 0 and not
// kIntroBells. Only 1 and 2 set a length; the other keys here return with 0, lower-case q among
// them.
TEST(PageLengthChoice, KeysThatReturn) {
  struct Case { std::string key; int page_length; } cases[] = {
      {"1", 54}, {"2", 48}, {"q", 0}, {"x", 0}, {key::f(1), 0}, {"\r", 0},
  };
  for (const Case& c : cases) {
    BankScenario s;
    s.press(c.key);
    choose_page_length(s.app());
    EXPECT_EQ(s.state().test.page_length, c.page_length) << c.key;
    EXPECT_EQ(image_shown(s), 'P') << c.key << ": the choice screen stays";
    EXPECT_EQ(s.bells(), 0);
  }
}

// Leaving is done by throwing Leave, so a plain return has to fail the test. Only the capital
// letter ends the program.
TEST(PageLengthChoice, UpperCaseQEndsTheProgram) {
  BankScenario s;
  s.press("Q");
  try {
    choose_page_length(s.app());
    FAIL() << "returned";
  } catch (const Leave& leave) {
    EXPECT_EQ(leave.next, Next{Op::exit_program});
  }
}

// The fields are given values other than their reset ones first, so that the reset can be seen.
TEST(PageLengthChoice, ThreeResetsTheSessionAndGoesToTheMainMenu) {
  BankScenario s;
  SessionState& st = s.state();
  st.test.test_title = "TITLE";
  st.page.question_sheet.number = 4;
  st.printer_recovery_in_force = true;
  s.press("3");
  try {
    choose_page_length(s.app());
    FAIL() << "returned";
  } catch (const Leave& leave) {
    EXPECT_EQ(leave.next, Next{Op::show_main_menu});
  }
  EXPECT_EQ(st.test.test_title, "");
  EXPECT_EQ(st.page.question_sheet.number, 0);
  EXPECT_EQ(st.test.page_length, 0);
  EXPECT_FALSE(st.printer_recovery_in_force);
}
