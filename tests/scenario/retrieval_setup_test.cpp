// The test set-up dialog on RESET.000 between the name and the scan.
#include "retrieval_fixture.h"

using namespace testbank;
using namespace testbank::testing;

namespace {

// Each test gets a new scenario with one MATH question. at_setup only queues the keys, so a test
// can add more before it calls run.
class TestSetup : public ::testing::Test {
 protected:
  // To the set-up dialog with the name MATH typed.
  Scenario& at_setup() { return s.from_menu().type("2").line(keys_for("MATH")); }
  BankScenario s{Bank{question("MATH", "1", "Q1")}};
};

}  // namespace

// With no key left after the name, the run stops while the dialog waits, and the bell count shows
// that the waiting itself does not beep.
TEST_F(TestSetup, WaitsWithTheCursorHiddenAtItsPlace) {
  at_setup().run();
  EXPECT_EQ(image_shown(s), 'S');
  EXPECT_EQ(s.screen().cursor_row(), 18);
  EXPECT_EQ(s.screen().cursor_col(), 29);
  EXPECT_FALSE(s.screen().cursor_shown());
  EXPECT_EQ(s.bells(), kIntroBells);
}

// The bells column counts those beyond the intro's. Any key but N, Q, M and Y must beep once and
// leave the set-up image in place.
TEST_F(TestSetup, KeysOfTheDialog) {
  struct Case { std::string key; char image; bool ended; int bells; } cases[] = {
      {"n", 'D', false, 0}, {"N", 'D', false, 0},
      {"q", 0, true, 0},    {"Q", 0, true, 0},
      {"m", 'K', false, 0}, {"M", 'K', false, 0},
      {"x", 'S', false, 1}, {key::f(1), 'S', false, 1}, {"\r", 'S', false, 1},
  };
  for (const Case& c : cases) {
    BankScenario t(Bank{question("MATH", "1", "Q1")});
    t.from_menu().type("2").line(keys_for("MATH")).press(keys_for(c.key));
    RunResult r = t.run();
    EXPECT_EQ(r.ended, c.ended) << c.key;
    // The image of the quit cases is 0, a filler that is not compared, since the program has
    // ended.
    if (!c.ended) {
      EXPECT_EQ(image_shown(t), c.image) << c.key;
    }
    EXPECT_EQ(t.bells(), kIntroBells + c.bells) << c.key;
  }
}

// The key comes only after a pause, so the dialog has to keep waiting and not give up when no key
// is ready.
TEST_F(TestSetup, AKeyTypedLaterIsStillTaken) {
  at_setup().after(3).type("n");
  s.run();
  EXPECT_EQ(image_shown(s), 'D');
}

TEST_F(TestSetup, TheTitleIsReadInWhiteOnBrownAfterY) {
  at_setup().type("yab");  // Y, then the title being typed
  s.run();
  EXPECT_EQ(s.text(18, 56, 2), "AB");
  EXPECT_EQ(s.fg(18, 56), 15);
  EXPECT_EQ(s.bg(18, 56), 6);
}

// A title has one to ten characters and at least one that is not a space. Ten spaces are refused
// with a bell alone, eleven also with the TOO LONG message.
TEST_F(TestSetup, TitleChecks) {
  struct Case {
    std::string typed;
    int bells;         // for the refused title
    bool too_long;
  } refused[] = {
      {"ABCDEFGHIJK", 1, true},
      {"", 1, false},
      {" ", 1, false},
      {std::string(10, ' '), 1, false},
      {std::string(11, ' '), 1, true},  // the length is tested before the spaces
      {"ABCDEFGHIJKLMNOPQRST", 1, true},
  };
  for (const Case& c : refused) {
    BankScenario t(Bank{question("MATH", "1", "Q1")});
    t.from_menu().type("2").line(keys_for("MATH")).type("y").line(keys_for(c.typed));
    t.run();
    EXPECT_EQ(t.bells(), kIntroBells + c.bells) << "[" << c.typed << "]";
    EXPECT_EQ(image_shown(t), 'S') << "asked again on the same screen";
    // The message is looked for in the screens shown during the run, because the field has been
    // redrawn over it by the end.
    EXPECT_EQ(t.showed(18, 56, " TOO LONG "), c.too_long) << c.typed;
    EXPECT_EQ(t.screen().cursor_row(), 18);
    EXPECT_EQ(t.screen().cursor_col(), 56);
    if (c.too_long) {
      // Ten underscores mark the room for a title; the two blanks after them check that the
      // columns behind the field are clear again.
      EXPECT_EQ(t.text(18, 56, 12), "__________  ");
      EXPECT_EQ(t.fg(18, 56), 15);
      EXPECT_EQ(t.bg(18, 56), 6);
    }
  }
  // The shortest and the longest title are accepted, and " X " shows that outer spaces are kept
  // and not trimmed.
  for (const std::string title : {"T", "ABCDEFGHIJ", " X "}) {
    BankScenario t(Bank{question("MATH", "1", "Q1")});
    t.from_menu().type("2").line(keys_for("MATH")).type("y").line(keys_for(title));
    t.run();
    EXPECT_EQ(image_shown(t), 'D') << title;
    EXPECT_EQ(t.state().test.test_title, title);
    EXPECT_EQ(t.bells(), kIntroBells);
  }
}

// The message is gone when the run ends, so its colour is read from the frame that held it. Column
// 57 is the first T, since the text starts with a space at 56.
TEST_F(TestSetup, TooLongShowsInBlinkingRed) {
  at_setup().type("y").line(keys_for("ABCDEFGHIJK"));
  s.run();
  const auto& frames = s.device().frames();
  auto it = std::find_if(frames.begin(), frames.end(),
                         [](const Screen& f) { return f.text(18, 56, 10) == " TOO LONG "; });
  ASSERT_NE(it, frames.end());
  EXPECT_EQ(it->at(18, 57).attr, attribute_of(31, 4));
}

// These four letters act as commands in the title field too, so none of them can be a title by
// itself. Both cases are typed raw, which makes the swap by Caps Lock harmless.
TEST_F(TestSetup, QuitAndMenuAsTitle) {
  for (const char* title : {"q", "Q", "m", "M"}) {
    BankScenario t(Bank{question("MATH", "1", "Q1")});
    t.from_menu().type("2").line(keys_for("MATH")).type("y").line(title);
    RunResult r = t.run();
    bool quit = std::toupper(title[0]) == 'Q';
    EXPECT_EQ(r.ended, quit) << title;
    if (!quit) {
      EXPECT_EQ(image_shown(t), 'K') << title;
    }
  }
}

namespace {

// A working pass in the middle of a test: the state the set-up must reset or keep.
void mid_test_state(SessionState& st) {
  // Every value here differs from what a reset would leave, so the tests below can tell a field
  // that was kept from one that was cleared.
  st.page.question_sheet.number = 5;
  st.page.page_number = 3;
  st.answers.answer_sheet.number = 7;
  st.buffer.buffer_count = 2;
  st.page.question_sheet.current_section = "1";
  st.page.question_sheet.section_type = "1";
  st.answers.answer_sheet.current_section = "2";
  st.answers.answer_sheet.section_type = "Y";
  st.test.page_length = 54;
  st.page.question_sheet.line_count = 20;
  st.page.test_copies_printed = 1;
  st.answers.answer_copies_printed = 2;
  st.buffer.slots[1] = question("MATH", "1", "KEPT");
  st.test.test_title = "OLD";
  st.record_counter = 4;
  st.display_key = "K";  // the last key read on the display: a move back
}

}  // namespace

// Y clears the test's numbering, sections and title but leaves the page length, line count, copy
// counts and buffered questions. The state is set before run, which starts at the retrieval prompt
// and so skips the intro and the menu.
TEST_F(TestSetup, YStartsANewTestAndKeepsThePageSetUp) {
  mid_test_state(s.state());
  s.line("MATH").type("Y").line("NEW");  // started at the prompt: no Caps Lock
  s.run(Next{Op::start_retrieval});
  const SessionState& st = s.state();
  ASSERT_EQ(image_shown(s), 'D');
  EXPECT_EQ(st.page.question_sheet.number, 0);
  EXPECT_EQ(st.page.page_number, 0);
  // The open page keeps its questions for its copies and answer sheet.
  EXPECT_EQ(st.answers.answer_sheet.number, 7);
  EXPECT_EQ(st.buffer.buffer_count, 2);
  // The two buffered questions still belong to the old test, so the change of test is held in this
  // flag while the buffer stays full.
  EXPECT_TRUE(st.buffer.new_test_pending);
  EXPECT_EQ(st.page.question_sheet.current_section, "");
  EXPECT_EQ(st.page.question_sheet.section_type, "");
  EXPECT_EQ(st.answers.answer_sheet.current_section, "");
  EXPECT_EQ(st.answers.answer_sheet.section_type, "");
  EXPECT_EQ(st.test.test_title, "NEW");
  // The counter goes from 4 back to 1 although the last display key was a move back.
  EXPECT_EQ(st.record_counter, 1);
  EXPECT_EQ(st.test.page_length, 54);
  EXPECT_EQ(st.page.question_sheet.line_count, 20);
  EXPECT_EQ(st.page.test_copies_printed, 1);
  EXPECT_EQ(st.answers.answer_copies_printed, 2);
  EXPECT_EQ(st.buffer.slots[1].line1, "KEPT");
  EXPECT_EQ(s.text(2, 30, 3), " 1 ");
}

// N differs from Y in what it keeps: numbers, sections and title all survive, and only the
// position counter starts again at 1, as for any new retrieval.
TEST_F(TestSetup, NKeepsTheTestAndRestartsTheCounter) {
  mid_test_state(s.state());
  s.line("MATH").type("N");
  s.run(Next{Op::start_retrieval});
  const SessionState& st = s.state();
  ASSERT_EQ(image_shown(s), 'D');
  EXPECT_EQ(st.page.question_sheet.number, 5);
  EXPECT_EQ(st.page.page_number, 3);
  EXPECT_EQ(st.answers.answer_sheet.number, 7);
  EXPECT_EQ(st.buffer.buffer_count, 2);
  EXPECT_EQ(st.page.question_sheet.section_type, "1");
  EXPECT_EQ(st.answers.answer_sheet.section_type, "Y");
  EXPECT_EQ(st.test.test_title, "OLD");
  EXPECT_EQ(st.record_counter, 1);
  EXPECT_EQ(s.text(2, 30, 3), " 1 ");
}
