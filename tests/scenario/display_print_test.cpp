// The print keys of the display screen, through the printing of the test.
#include "retrieval_fixture.h"

using namespace testbank;
using namespace testbank::testing;

namespace {

// Follows a print key from the display through the page-length answer, the printed text and the
// numbering of the page, and checks what the screen and the retrieval state look like afterwards.
// Print-all prints the questions of the name in one run and leaves the scan on the empty record
// behind them; print mode prints the question shown and stays on for the next. Both end with the
// page number and a banner that waits for Enter. Messages erased before the run ends are looked
// for in the recorded frames, not on the final screen.
class DisplayPrint : public ::testing::Test {
 protected:
  // The page-end prompts, answered: no extra copy, no answer sheet.
  Scenario& decline_copies() { return s.type(keys_for("N")).type(keys_for("N")); }
  // Returns the first recorded frame with the text at that place, or null, so a caller must check
  // before using it. The pointer leads into the device's frames and is good only while they last.
  const Screen* frame_with(int row, int col, const std::string& text) {
    for (const Screen& f : s.device().frames())
      if (f.text(row, col, static_cast<int>(text.size())) == text) return &f;
    return nullptr;
  }
  // H1 between the two MATH questions shows whether printing passes over other names: M2 is
  // question 2 but record 3.
  BankScenario s{Bank{question("MATH", "1", "M1"), question("HIST", "1", "H1"), question("MATH", "1", "M2")}};
};

}  // namespace

TEST_F(DisplayPrint, PrintAllPrintsEveryQuestionOfTheNameThenSaysDone) {
  for (const char* k : {"a", "A"}) {
    BankScenario t(Bank{question("MATH", "1", "M1"), question("HIST", "1", "H1"), question("MATH", "1", "M2")});
    // The 1 answers the page-length question, which comes up before the first print of a run.
    retrieve(t, "MATH").type(keys_for(k)).type("1");
    t.run();
    EXPECT_NE(t.printed().find(" 1  __ M1"), std::string::npos) << k;
    EXPECT_NE(t.printed().find(" 2  __ M2"), std::string::npos) << k;
    EXPECT_EQ(t.printed().find("H1"), std::string::npos) << k;
    EXPECT_EQ(image_shown(t), 'D') << k;
    EXPECT_EQ(t.text(14, 5, 2), "M2") << k;
    EXPECT_EQ(t.text(2, 30, 3), " 2 ") << k;
    EXPECT_EQ(t.text(11, 5, 27), "DONE! TYPE # TO NUMBER PAGE") << k;
    EXPECT_EQ(t.state().retrieval.record_number, 4) << k << ": the empty record that ended the run";
    // The saved number stays on M2, the last question printed, while the scan itself has gone one
    // record further.
    EXPECT_EQ(t.state().retrieval.saved_record_number, 3) << k;
  }
}

TEST_F(DisplayPrint, NumberingThePageAfterPrintAllEndsWithTheBanner) {
  // The keys give the title, print all, choose the page length and number the page.
  retrieve(s, "MATH", "Y").line(keys_for("UNIT 1")).type(keys_for("A")).type("1").type("#");
  decline_copies().after(30).press("\r");  // typed once the banner stands
  s.run();
  EXPECT_TRUE(s.showed(11, 5, "THE PAGE IS NUMBERED!"));
  EXPECT_NE(s.printed().find("QUESTIONS  -  PAGE # 1 OF TEST - UNIT 1"), std::string::npos);
  EXPECT_NE(frame_with(10, 45, " TEST COMPLETED! RETURN TO   "), nullptr);
  // Enter has cleared the banner, so its 29 columns are blank on the final screen.
  EXPECT_EQ(s.text(10, 45, 29), std::string(29, ' '));
  EXPECT_EQ(s.text(11, 5, 27), std::string(27, ' '));
  EXPECT_EQ(s.state().retrieval.print_all_state, PrintAllState::none);
  EXPECT_EQ(s.state().retrieval.print_mode, PrintMode::none);
}

TEST_F(DisplayPrint, NumberingThePageInPrintModeRestoresTheTitleLine) {
  retrieve(s, "MATH").type(keys_for("P")).type("1").type("#");
  decline_copies().after(30).press("\r");  // typed once the banner stands
  s.run();
  // The title is 25 spaces and 28 characters, 53 columns in all; the 27 blanks from column 54
  // cover the rest of the 80-column instruction line, which would otherwise show behind it.
  const Screen* f = frame_with(1, 1, "                         ***** RETRIEVAL SCREEN *****");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->at(1, 30).attr, attribute_of(14, 0));
  EXPECT_EQ(f->text(1, 54, 27), std::string(27, ' '));
  EXPECT_TRUE(s.showed(11, 5, "THE PAGE IS NUMBERED!"));
  EXPECT_NE(frame_with(10, 45, " TEST COMPLETED! RETURN TO   "), nullptr);
  EXPECT_NE(s.printed().find(" 1  __ M1"), std::string::npos);
  // No title was typed in this run, so the check stops at the fixed part of the heading.
  EXPECT_NE(s.printed().find("QUESTIONS  -  PAGE # 1 OF TEST - "), std::string::npos);
  EXPECT_EQ(s.state().retrieval.print_mode, PrintMode::none);
}

// "THE PAGE IS NUMBERED!" is erased by 27 spaces after a print-all run (the
// width of the DONE message) and by 28 in print mode: column 32 of row 11
// tells them apart, since the page-end prompts write nothing there.
TEST_F(DisplayPrint, NumberingErasesTwentySevenOrTwentyEightColumns) {
  struct Case { std::string print_key; std::string col32; int fg, bg; } cases[] = {
      {"A", "P", 0, 7},  // the page-length screen, still there
      {"P", " ", 15, 1},
  };
  for (const Case& c : cases) {
    BankScenario t(Bank{question("MATH", "1", "M1")});
    // No Enter is queued for the banner, which begins at column 45 and so leaves the columns
    // checked here alone.
    retrieve(t, "MATH").type(keys_for(c.print_key)).type("1").type("#").type(keys_for("NN"));
    t.run();
    ASSERT_TRUE(t.showed(11, 5, "THE PAGE IS NUMBERED!")) << c.print_key;
    EXPECT_EQ(t.text(11, 32, 1), c.col32) << c.print_key;
    EXPECT_EQ(t.fg(11, 32), c.fg) << c.print_key;
    EXPECT_EQ(t.bg(11, 32), c.bg) << c.print_key;
    // Column 33 keeps its P in both cases, which shows that even the longer erase stops at column
    // 32.
    EXPECT_EQ(t.text(11, 33, 1), "P") << c.print_key;
  }
}

TEST_F(DisplayPrint, PrintModeWritesItsInstructionLineOnRowOne) {
  for (const char* k : {"p", "P"}) {
    BankScenario t(Bank{question("MATH", "1", "M1")});
    // The first print asks for the page length; the second prints at once
    // and leaves its instruction line standing.
    retrieve(t, "MATH").type(keys_for(k)).type("1").type(keys_for(k));
    t.run();
    EXPECT_EQ(t.row(1), "   TO END YOUR TEST & NUMBER THE PAGE, PRESS SHIFT & 3, AND FOLLOW THE PROMPTS! ") << k;
    EXPECT_EQ(t.screen().at(1, 1).attr, attribute_of(15, 4)) << k;
    EXPECT_EQ(t.screen().at(1, 80).attr, attribute_of(15, 4)) << k;
    EXPECT_EQ(t.state().retrieval.print_mode, PrintMode::on) << k;
  }
}

TEST_F(DisplayPrint, PrintModeLineGoesWithTheNextQuestionShown) {
  // Moving on draws the display image again, and its own D's in row 1 replace the instruction
  // line. The mode stays on, but M2 is not printed until P is pressed for it.
  retrieve(s, "MATH").type(keys_for("P")).type("1").press(key::right);
  s.run();
  EXPECT_EQ(s.text(14, 5, 2), "M2");
  EXPECT_EQ(s.text(1, 1, 3), "DDD");
  EXPECT_EQ(s.state().retrieval.print_mode, PrintMode::on);
  EXPECT_NE(s.printed().find(" 1  __ M1"), std::string::npos);
  EXPECT_EQ(s.printed().find("M2"), std::string::npos);
}

TEST_F(DisplayPrint, YRestartsTheNumberingNKeepsIt) {
  struct Case { std::string setup; std::string second; } cases[] = {
      {"Y", " 1  __ M1"},
      {"N", " 2  __ M1"},
  };
  for (const Case& c : cases) {
    BankScenario t(Bank{question("MATH", "1", "M1")});
    // After the first print, N asks for a name, MATH is given again, and the setup letter then
    // answers whether a new test begins.
    retrieve(t, "MATH").type(keys_for("P")).type("2").type(keys_for("N")).line(keys_for("MATH"));
    t.type(keys_for(c.setup));
    if (c.setup == "Y") t.line(keys_for("NEXT"));
    t.type(keys_for("P"));
    t.run();
    const std::string printed = t.printed();
    size_t first = printed.find(" 1  __ M1");
    ASSERT_NE(first, std::string::npos) << c.setup;
    // The search starts one character past the first hit, because with Y the second print reads
    // exactly like the first and would otherwise be found twice at the same place.
    EXPECT_NE(printed.find(c.second, first + 1), std::string::npos) << c.setup;
    // The 2 typed at the first print gave 48 lines; no answer is queued for the second, so asking
    // again would stop the run early.
    EXPECT_EQ(t.state().test.page_length, 48) << c.setup << ": asked for once";
    EXPECT_EQ(image_shown(t), 'D') << c.setup;
  }
}

TEST_F(DisplayPrint, ChangeAfterPrintAllWritesBackTheQuestionOnDisplay) {
  const std::string before = s.file("TESTS.REC");
  // S in the name field opens the save prompt and the second S saves, so the question is written
  // back with nothing changed.
  retrieve(s, "MATH").type(keys_for("A")).type("1").type(keys_for("C")).line(keys_for("S")).type(keys_for("S"));
  s.run();
  EXPECT_TRUE(s.showed(3, 46, "MATH      "));
  EXPECT_EQ(s.file("TESTS.REC"), before);
  EXPECT_EQ(image_shown(s), 'D');
  EXPECT_EQ(s.text(14, 5, 2), "M2");
}

TEST_F(DisplayPrint, HelpAfterPrintAllShowsTheLastQuestionAgain) {
  // The right arrow after help finds no MATH behind record 3, so M2 must stay on display.
  retrieve(s, "MATH").type(keys_for("A")).type("1").type(keys_for("H")).type("xx").press(key::right);
  s.run();
  EXPECT_EQ(image_shown(s), 'D');
  EXPECT_EQ(s.text(14, 5, 2), "M2");
  // Help has brought the scan back from the empty record 4 to the question at 3.
  EXPECT_EQ(s.state().retrieval.record_number, 3);
  EXPECT_EQ(s.state().retrieval.saved_record_number, 3);
}
