// Retrieving questions by data base name and how a found question is drawn.
#include "retrieval_fixture.h"

using namespace testbank;
using namespace testbank::testing;

namespace {

// Choices A to C are filled in and the three after them stay empty, so one record covers both
// drawn text and blank choice fields.
QuestionRecord prime_question() {
  QuestionRecord q = multiple_choice("MATH", "WHICH IS PRIME?");
  q.line2 = "PICK ONE";
  return q;
}

class RetrievalDisplay : public ::testing::Test {
 protected:
  BankScenario s;
};

}  // namespace

// The matching question is the second record, behind one of HIST, yet the counter reads 1: it
// counts the questions found for the name, not the records passed.
TEST_F(RetrievalDisplay, ShowsTheFirstQuestionOfTheNameOnTheDisplayScreen) {
  write_bank(s, {question("HIST", "1", "WHEN?"), prime_question(), question("MATH", "1", "TRUE?")});
  retrieve(s, "MATH").run();

  EXPECT_EQ(image_shown(s), 'D');
  EXPECT_EQ(s.text(2, 30, 3), " 1 ");
  EXPECT_EQ(s.fg(2, 31), 14);
  EXPECT_EQ(s.bg(2, 31), 0);
  EXPECT_EQ(s.text(2, 44, 14), "FOR MATH      ");
  EXPECT_EQ(s.fg(2, 44), 14);
  EXPECT_EQ(s.text(6, 5, 2), " 2");
  EXPECT_EQ(s.text(6, 32, 16), "MULTIPLE CHOICE!");
  // Every field at its full stored width, trailing spaces included.
  struct Place { int row, col; std::string text; } places[] = {
      {9, 5, fit_width("DATA OF WHICH IS PRIME?", 72)},
      {14, 5, fit_width("WHICH IS PRIME?", 72)},
      {15, 5, fit_width("PICK ONE", 72)},
      {19, 8, fit_width("FOUR", 20)},
      {19, 32, fit_width("SEVEN", 20)},
      {19, 56, fit_width("NINE", 20)},
      {21, 69, " B   "},
      {23, 8, std::string(20, ' ')},
      {23, 32, std::string(20, ' ')},
      {23, 56, std::string(20, ' ')},
  };
  // The colour is checked at the last column of each field, where most texts have only padding.
  // Field 9,5 is 72 wide, so last is 5 + 72 - 1 = 76; blanks that were skipped instead of drawn
  // would keep the image's colour there.
  for (const Place& p : places) {
    EXPECT_EQ(s.text(p.row, p.col, static_cast<int>(p.text.size())), p.text) << p.row << "," << p.col;
    int last = p.col + static_cast<int>(p.text.size()) - 1;
    EXPECT_EQ(s.fg(p.row, last), 15) << p.row << "," << p.col;
    EXPECT_EQ(s.bg(p.row, last), 1) << p.row << "," << p.col;
  }
  // The marked image fills the page with D, so a place that nothing draws on still reads as D.
  EXPECT_EQ(s.text(3, 46, 10), std::string(10, 'D')) << "the name is not drawn on the display";
  EXPECT_EQ(s.state().question.question_type, "2");
  EXPECT_EQ(s.state().prev.question_type, "2");
  // The answer is padded to four characters in the state, "B" to "B" and three spaces; the screen
  // puts one more space before it.
  EXPECT_EQ(s.state().question.answer, "B   ");
  EXPECT_EQ(s.state().prev.line2, fit_width("PICK ONE", 72));
  EXPECT_EQ(s.file("TEMP1"), "MATH      ");
  EXPECT_EQ(s.bells(), kIntroBells);
}

// A known kind is cut to its digit and leaves the image's D visible after one space. An unknown
// kind is drawn and kept at its full four characters, so "12" gives "12" and two spaces, and no
// label is drawn: 19 columns, the length of the longest label, must still hold D.
TEST_F(RetrievalDisplay, KindLabelsAndUnknownKinds) {
  struct Case { std::string kind; std::string shown; std::string label; std::string kept; } cases[] = {
      {"1", "1 DD", "TRUE AND FALSE!", "1"},  // cut to the digit; the image shows after it
      {"3", "3 DD", "FILL IN THE BLANKS!", "3"},
      {"", "    ", "", "    "},
      {"12", "12  ", "", "12  "},
  };
  for (const Case& c : cases) {
    BankScenario t(Bank{question("MATH", c.kind, "Q")});
    retrieve(t, "MATH").run();
    EXPECT_EQ(t.text(6, 5, 5), " " + c.shown) << c.kind;
    std::string label = c.label.empty() ? std::string(19, 'D') : c.label;
    EXPECT_EQ(t.text(6, 32, static_cast<int>(label.size())), label) << c.kind;
    EXPECT_EQ(t.state().question.question_type, c.kept);
  }
}

// Twelve typed characters are cut to ten, PHYSICS123AB to PHYSICS123. The record named PHYSICS
// comes first, so a compare by prefix would stop there and show NO.
TEST_F(RetrievalDisplay, ANameIsCutToTenCharacters) {
  write_bank(s, {question("PHYSICS", "1", "NO"), question("PHYSICS123", "1", "YES")});
  retrieve(s, "PHYSICS123AB").run();
  EXPECT_EQ(line1_shown(s), fit_width("YES", 72));
  EXPECT_EQ(s.text(2, 44, 14), "FOR PHYSICS123");
  EXPECT_EQ(s.file("TEMP1"), "PHYSICS123");
}

// The lower-case record comes first, so a compare that ignored case would show LOWER.
TEST_F(RetrievalDisplay, NamesCompareWithTheirCase) {
  write_bank(s, {question("math", "1", "LOWER"), question("MATH", "1", "UPPER")});
  retrieve(s, "MATH").run();
  EXPECT_EQ(line1_shown(s), fit_width("UPPER", 72));
}

// An empty record ends the scan: in the last case MATH stands in record 2 and is still not found.
// TESTS.REC must exist afterwards in every case, also where the scenario began without one.
TEST_F(RetrievalDisplay, AnUnknownNameIsReportedOverTheSetUpScreen) {
  struct Case { const char* what; std::optional<Bank> bank; std::string name; };
  std::vector<Case> cases = {
      {"no TESTS.REC", std::nullopt, "MATH"},
      {"empty TESTS.REC", Bank{}, "MATH"},
      {"other case", Bank{question("MATH", "1", "Q")}, "math"},
      {"first record empty", Bank{std::nullopt, question("MATH", "1", "Q")}, "MATH"},
  };
  for (const Case& c : cases) {
    BankScenario t(c.bank);
    retrieve(t, c.name).run();
    const std::string msg = " THIS DATA BASE NAME COULD NOT BE FOUND IN THE FILE ";
    // By the end of the run the prompt has replaced the message, so the earlier screens are
    // searched, not the last one.
    EXPECT_TRUE(t.showed(10, 16, msg)) << c.what;
    EXPECT_EQ(image_shown(t), 'R') << c.what << ": the prompt is shown again";
    EXPECT_EQ(t.bells(), kIntroBells + 1) << c.what;
    EXPECT_TRUE(std::filesystem::exists(t.dir() / "TESTS.REC")) << c.what;
  }
}

TEST_F(RetrievalDisplay, TheNotFoundMessageStandsOverTheSetUpImage) {
  write_bank(s, {question("MATH", "1", "Q")});
  retrieve(s, "XYZ").run();
  // The frame before the prompt came back: message over RESET.000, in blinking white on red.
  const auto& frames = s.device().frames();
  auto it = std::find_if(frames.begin(), frames.end(), [](const Screen& f) {
    return f.text(10, 16, 5) == " THIS";
  });
  // The iterator is used below, so the test must stop here when no frame matched.
  ASSERT_NE(it, frames.end());
  EXPECT_EQ(it->text(25, 1, 1), "S");
  // Foreground 31 is bright white, 15, with 16 added for blinking; 4 is red.
  EXPECT_EQ(it->at(10, 16).attr, attribute_of(31, 4));
  EXPECT_EQ(image_shown(s), 'R');
}

// These keys are typed without keys_for, so Caps Lock turns n into N and XYZ into xyz, a name that
// is unknown in either case.
TEST_F(RetrievalDisplay, NotFoundAfterAnEarlierRetrieval) {
  write_bank(s, {question("MATH", "1", "Q")});
  retrieve(s, "MATH").type("n").line("XYZ").type("n");  // display key N, then an unknown name
  s.run();
  EXPECT_TRUE(s.showed(10, 16, " THIS DATA BASE NAME COULD NOT BE FOUND IN THE FILE "));
  EXPECT_EQ(image_shown(s), 'R');
}

TEST_F(RetrievalDisplay, PromptKeys) {
  {  // Enter alone beeps and asks again.
    BankScenario t;
    t.from_menu().type("2").line("");
    t.run();
    EXPECT_EQ(t.bells(), kIntroBells + 1);
    EXPECT_EQ(image_shown(t), 'R');
  }
  // Both cases are tried, so the result does not depend on which one Caps Lock makes of the key.
  for (const char* k : {"q", "Q"}) {
    BankScenario t;
    t.from_menu().type("2").line(k);
    RunResult r = t.run();
    EXPECT_TRUE(r.ended) << k;
    EXPECT_EQ(r.status, 0);
  }
  for (const char* k : {"m", "M"}) {
    BankScenario t;
    t.from_menu().type("2").line(k);
    t.run();
    EXPECT_EQ(image_shown(t), 'K') << k;
  }
}

// No Enter follows, so the run stops with the name still in its field. The keys ab arrive as AB
// under Caps Lock.
TEST_F(RetrievalDisplay, TheNameIsReadInBrightWhiteOnBrownAtItsPlace) {
  s.from_menu().type("2").type("ab");
  s.run();
  EXPECT_EQ(s.text(15, 35, 2), "AB");
  EXPECT_EQ(s.fg(15, 35), 15);
  EXPECT_EQ(s.bg(15, 35), 6);
}
