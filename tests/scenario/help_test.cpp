// The help pages, and the way back: to the field that held the help word on
// a form rebuilt from the previous values, or to the question display.
#include <algorithm>
#include <tuple>

#include "console/keys.h"
#include "entry_fixture.h"

using namespace testbank;
using namespace testbank::testing;

namespace {

// Checks that help shows its two pages and then returns to where it was asked for, with the
// earlier value in place of the help word. On the form, help is asked for by entering H in either
// case as a field's whole text, and two more keys turn the pages. The form is then drawn again
// from the prev values, so tests look for each value at its place and for the form mark where
// nothing may be printed. For the question display and change mode, the session is filled by hand
// and show_help runs alone through run_help.
TEST(Help, BothPagesThenLineTwoAgainWithItsValue) {
  EntryScenario s;
  s.enter("MATH").enter("2").enter("D").enter("L1").enter("second").enter("BU");  // back from choice A
  s.enter("H").press(key::f(1)).press("x");  // any key turns a page and is consumed
  s.run();
  EXPECT_TRUE(s.showed(12, 40, "0"));
  EXPECT_TRUE(s.showed(12, 40, "1"));
  EXPECT_TRUE(s.waits_in(5));
  EXPECT_EQ(s.state().question.line2, "second");
  EXPECT_EQ(s.state().entry.help_key, "X") << "x with Caps Lock on";
  // The form is rebuilt from the previous values, all in 15/1.
  EXPECT_TRUE(s.shows(3, 46, "MATH", 15, 1));
  EXPECT_TRUE(s.shows(6, 5, " 2 ", 15, 1));
  EXPECT_EQ(s.text(6, 30, 1), std::string(1, kFormMark));
  EXPECT_TRUE(s.shows(6, 31, "MULTIPLE CHOICE!", 15, 1)) << "the label one column left of the form's";
  EXPECT_TRUE(s.shows(9, 5, "D", 15, 1));
  EXPECT_TRUE(s.shows(14, 5, "L1", 15, 1));
  EXPECT_TRUE(s.shows(15, 5, "second", 15, 1));
  // The answer is printed three cells wide even when it is empty, unlike choice A, whose cells
  // keep the form's own marks.
  EXPECT_TRUE(s.shows(21, 69, "   ", 15, 1));
  EXPECT_EQ(s.text(19, 8, 1), std::string(1, kFormMark)) << "an empty value prints nothing";
  EXPECT_EQ(s.text(1, 9, 14), std::string(14, kFormMark)) << "no record line outside fields 1 and 4";

  EntryScenario t;
  t.enter("MATH").enter("2").enter("D").enter("L1").enter("second").enter("BU");
  t.enter("H").press(key::f(1)).press("x");
  t.enter("");
  t.run();
  EXPECT_TRUE(t.waits_in(6)) << "Enter takes the restored value";
  EXPECT_EQ(t.state().question.line2, "second");
}

TEST(Help, FromLineTwoTheLabelStartsWhereTheRebuiltFormPutsIt) {
  // While a question is typed, every label starts at column 32. The rebuilt form starts longer
  // ones further left: 15 characters at 32, 16 at 31 and 19 at 29.
  const std::tuple<const char*, int, const char*> cases[] = {
      {"1", 32, "TRUE AND FALSE!"}, {"2", 31, "MULTIPLE CHOICE!"}, {"3", 29, "FILL IN THE BLANKS!"}};
  for (const auto& [kind, col, label] : cases) {
    EntryScenario s;
    s.enter("MATH").enter(kind).enter("D").enter("L1").enter("H").key("a").key("b");
    s.run();
    EXPECT_TRUE(s.shows(6, col, label, 15, 1)) << kind;
    // The cell left of the label still shows the form, so the rebuilt form does not make the wide
    // erase that typing a kind does.
    EXPECT_EQ(s.text(6, col - 1, 1), std::string(1, kFormMark)) << kind;
    EXPECT_TRUE(s.waits_in(5)) << kind;
  }
}

TEST(Help, FromLineOneTheLabelIsPrintedTwice) {
  struct Case {
    const char* kind;
    int from;
    std::string row6;
  } cases[] = {
      {"1", 32, "TRUE AND FALSE!"},
      {"2", 31, "MMULTIPLE CHOICE!"},
      {"3", 29, "FILFILL IN THE BLANKS!"},
  };
  for (const Case& c : cases) {
    EntryScenario s;
    s.enter("MATH").enter(c.kind).enter("D").enter("H").key("a").key("b");
    s.run();
    EXPECT_TRUE(s.shows(6, c.from, c.row6, 15, 1)) << c.kind;
    EXPECT_EQ(s.text(6, c.from - 1, 1), std::string(1, kFormMark)) << c.kind;
    EXPECT_TRUE(s.shows(1, 9, "  RECORD # 1  ", 14, 0)) << "line 1's step draws it";
    EXPECT_TRUE(s.waits_in(4)) << c.kind;
    EXPECT_EQ(s.state().question.line1, "");
  }
}

TEST(Help, FromTheNameAndTheAnswer) {
  EntryScenario s;
  s.enter("H").key("a").key("b");
  s.run();
  EXPECT_TRUE(s.waits_in(1));
  EXPECT_TRUE(s.shows(1, 9, "  RECORD # 1  ", 14, 0));
  EXPECT_EQ(s.state().question.database_name, "");

  EntryScenario a;
  a.enter("MATH").enter("1").enter("D").enter("L1").enter("").enter("T").key("R");
  // A true and false question visits fields 1 to 5 and then 9, so five Enters after R reach the
  // answer, where "h" asks for help instead of replacing T.
  for (int i = 0; i < 5; ++i) a.enter("");
  a.enter("h").key("a").key("b");
  a.run();
  EXPECT_TRUE(a.waits_in(9));
  EXPECT_EQ(a.state().question.answer, "T");
  EXPECT_TRUE(a.shows(21, 69, " T ", 15, 1));
  EXPECT_TRUE(a.shows(6, 32, "TRUE AND FALSE!", 15, 1));
}

// Runs show_help alone on a session set up by the test.
Next run_help(EntryScenario& s) {
  // One key for each page. If the operation waits for a third, the script runs out and the result
  // becomes {Op::ended, -1}, which no test here expects, so the comparison fails instead of an
  // exception ending the test.
  s.press("a").press("b");
  try {
    return run_op(s.app(), {Op::show_help});
  } catch (const ScriptExhausted&) {
    return {Op::ended, -1};
  }
}

TEST(Help, FromTheDisplayTheScanResumesAndNoFormIsDrawn) {
  for (const char* key : {"h", "H"}) {
    EntryScenario s(false);
    s.state().display_key = key;
    s.state().question.line1 = std::string("h");
    EXPECT_EQ(run_help(s), (Next{Op::scan_resume})) << key;
    EXPECT_EQ(s.text(1, 1, 1), "1") << "the second page is still shown";
    EXPECT_EQ(s.screen().fg(), 15);
    EXPECT_EQ(s.screen().bg(), 1);
  }
}

TEST(Help, InChangeModeTheEntryFormImageComesBack) {
  EntryScenario s(false);
  SessionState& st = s.state();
  st.display_key = "C";
  begin_change(st);
  st.question = st.prev = QuestionRecord{"MATH      ", "2", "Data", "Stored line", "", "a", "b", "c", "A   ", "", "", ""};
  st.question.line1 = "H";
  EXPECT_EQ(run_help(s), (Next{Op::field_step, 4}));
  EXPECT_EQ(s.text(1, 1, 1), std::string(1, kFormMark));
  EXPECT_TRUE(s.shows(14, 5, "Stored line", 15, 1));
  EXPECT_EQ(st.question.line1, "Stored line");
}

TEST(Help, WithNoHelpWordAnywhereItBeepsAndStartsAgain) {
  EntryScenario s(false);
  // With no help word in any field and no display key there is no place to return to, so the
  // operation names itself as the next step after one beep.
  EXPECT_EQ(run_help(s), (Next{Op::show_help}));
  EXPECT_EQ(s.bells(), 1);
}

}  // namespace

namespace {

// Help asked for in each field of a question walked through again after R:
// every previous value is back on the rebuilt form, and the input goes on in
// that field with its own previous value.
TEST(Help, FromEveryFieldTheStepOfThatFieldWithItsValue) {
  struct Shown {
    Place at;
    std::string text;
  };
  // The kind and the answer are printed with a space in front, so their texts are found one column
  // after their fields start, at columns 6 and 70.
  const std::vector<Shown> choice_form = {{{3, 46}, "MATH"}, {{6, 6}, "2"},     {{9, 5}, "Sums"},
                                          {{14, 5}, "2 + 2 ="}, {{15, 5}, "pick one"}, {{19, 8}, "3"},
                                          {{19, 32}, "4"},      {{19, 56}, "22"},      {{21, 70}, "B"}};
  const std::vector<Shown> blank_form = {{{3, 46}, "WORDS"}, {{6, 6}, "3"},      {{9, 5}, "Verbs"},
                                         {{14, 5}, "I ___ you ___ us ___"}, {{23, 8}, "see"},
                                         {{23, 32}, "hear"}, {{23, 56}, "tell"}};
  for (int f = 1; f <= 12; ++f) {
    // Fields 10 to 12 are visited only by the fill in kind, so they need that question. The
    // multiple choice one covers fields 1 to 9.
    const bool blanks = f >= 10;
    const TypedQuestion q = blanks ? fill_in_question() : multiple_choice_question();
    const std::vector<int> order = blanks ? std::vector<int>{1, 2, 3, 4, 5, 10, 11, 12}
                                          : std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9};
    if (std::find(order.begin(), order.end(), f) == order.end()) continue;
    EntryScenario s;
    for (const std::string& l : q.lines) s.enter(l);
    // R after a whole question gives every field a previous value, including those after the one
    // where help is asked for. All of them must be back on the form.
    s.key("R");
    for (int g : order) {
      if (g == f) break;
      s.enter("");
    }
    s.enter(f % 2 ? "H" : "h").key("a").key("b");
    s.run();
    // The typed lines follow the order of the visits, not the field numbers. Field 10 is the sixth
    // visit of a fill in question, so its value is lines[5], "see".
    const std::string want = q.lines[std::find(order.begin(), order.end(), f) - order.begin()];
    EXPECT_TRUE(s.waits_in(f)) << f;
    EXPECT_EQ(s.state().question.field(f), want) << f;
    for (const Shown& w : blanks ? blank_form : choice_form)
      EXPECT_TRUE(s.shows(w.at.row, w.at.col, w.text, 15, 1)) << f << " at " << w.at.row << "," << w.at.col;
  }
}

}  // namespace
