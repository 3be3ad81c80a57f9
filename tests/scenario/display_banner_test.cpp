// The messages of the display screen that tell where a test stands.
#include "retrieval_fixture.h"

using namespace testbank;
using namespace testbank::testing;
using namespace std::string_literals;  // "2"s: GCC 12 warns wrongly on assigning a plain literal

namespace {

class DisplayBanner : public ::testing::Test {
 protected:
  // A frame in which the banner stood.
  const Screen* banner_frame() {
    for (const Screen& f : s.device().frames())
      if (f.text(10, 45, 29) == " TEST COMPLETED! RETURN TO   ") return &f;
    return nullptr;
  }
  BankScenario s{Bank{question("MATH", "1", "M1"), question("MATH", "1", "M2")}};
};

}  // namespace

TEST_F(DisplayBanner, CompletionBannerReadsAnInvisibleLineAndIsErased) {
  // The page was numbered after a print-all run, and the scan stands on the
  // empty record that ended the run (a fresh record area is all zeros).
  s.state().retrieval.print_all_state = PrintAllState::page_numbered;
  s.type("abc").after(1).press("\r");
  s.run(Next{Op::display_commands});

  const Screen* f = banner_frame();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->text(11, 45, 29), " MENU 1ST, IF PRINTING MORE! ");
  EXPECT_EQ(f->text(12, 45, 29), " ENTER CLEARS THIS PROMPT!   ");
  EXPECT_EQ(f->at(10, 46).attr, attribute_of(15, 4));
  EXPECT_EQ(f->at(11, 50).attr, attribute_of(15, 4));
  for (int c = 51; c <= 53; ++c) EXPECT_EQ(f->at(11, c).attr, attribute_of(31, 4)) << c;
  EXPECT_EQ(f->at(11, 54).attr, attribute_of(15, 4));
  EXPECT_TRUE(s.showed(12, 73, "abc"));

  for (int r : {10, 11, 12}) {
    EXPECT_EQ(s.text(r, 45, 29), std::string(29, ' ')) << r;
    EXPECT_EQ(s.screen().at(r, 73).attr, attribute_of(15, 1)) << r;
  }
  // Only 29 columns are blanked: the rest of the echo stays, red on red.
  EXPECT_EQ(s.text(12, 74, 2), "bc");
  EXPECT_EQ(s.screen().at(12, 74).attr, attribute_of(4, 4));
  EXPECT_EQ(s.state().retrieval.print_all_state, PrintAllState::none);
  EXPECT_EQ(s.state().retrieval.print_mode, PrintMode::none);
  EXPECT_EQ(s.bells(), 0);
}

TEST_F(DisplayBanner, TextTypedIntoTheBannerWrapsOntoRow13) {
  s.state().retrieval.print_mode = PrintMode::page_numbered;
  s.type("0123456789").press("\r");
  s.run(Next{Op::display_commands});
  ASSERT_NE(banner_frame(), nullptr);
  EXPECT_EQ(s.text(12, 74, 7), "1234567");
  EXPECT_EQ(s.text(13, 1, 2), "89");
  EXPECT_EQ(s.screen().at(13, 1).attr, attribute_of(4, 4));
  EXPECT_EQ(s.state().retrieval.print_mode, PrintMode::none);
}

TEST_F(DisplayBanner, NoBannerWhileTheScanStandsOnAQuestion) {
  s.state().retrieval.print_all_state = PrintAllState::page_numbered;
  s.app().files.open_question_file();
  s.app().files.read_question(1);
  s.type("x");
  s.run(Next{Op::display_commands});
  EXPECT_EQ(banner_frame(), nullptr);
  EXPECT_EQ(s.state().retrieval.print_all_state, PrintAllState::page_numbered);
  EXPECT_EQ(s.bells(), 1);
}

TEST_F(DisplayBanner, DoneMessageStaysWhileMovingBetweenQuestions) {
  s.state().retrieval.print_all_state = PrintAllState::begun;
  s.line("MATH").type("N").press(key::right);
  s.run(Next{Op::start_retrieval});
  EXPECT_EQ(s.text(14, 5, 2), "M2");
  EXPECT_EQ(s.text(11, 5, 27), "DONE! TYPE # TO NUMBER PAGE");
  EXPECT_EQ(s.screen().at(11, 5).attr, attribute_of(15, 4));
  EXPECT_EQ(s.screen().at(11, 31).attr, attribute_of(15, 4));
}
