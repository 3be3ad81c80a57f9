// Answer sheets: the answers of the page in sections and numbered as on the
// page, their footer, further copies, and the prompts around them.
#include <gtest/gtest.h>

#include "print_fixture.h"

using namespace testbank;
using namespace testbank::testing;

namespace {

void print_page_of_every_kind(Scenario& s) {
  print(s, true_false("THE EARTH IS ROUND.", "IT GOES AROUND THE SUN.", "T"));
  print(s, true_false("WATER BOILS AT 50 DEGREES.", "", "F"));
  print(s, multiple_choice("WHICH IS A PRIME NUMBER?", "PICK ONE.", "4", "7", "9", "B"));
  print(s, multiple_choice("THE SUN IS A", "", "STAR", "", "PLANET", "A"));
  print(s, multiple_choice("NOT A LETTER WE KNOW", "", "ONE", "TWO", "THREE", "c"));
  print(s, fill_in("THE CAPITAL OF FRANCE IS ____.", "", "PARIS"));
  print(s, fill_in("A ____ HAS THREE ____ AND ____.", "LOOK AT THE PICTURE.", "TRIANGLE", "SIDES",
                   "CORNERS"));
}

Next catch_leave(Scenario& s) {
  try {
    number_page(s);
  } catch (const Leave& leave) {
    return leave.next;
  }
  return {Op::ended};
}

}  // namespace

TEST(AnswerSheet, SheetOfEveryKindAndAFurtherCopy) {
  Scenario s;
  start_test(s);
  print_page_of_every_kind(s);
  s.type("N");   // no copy of the page
  s.type("Y");   // the answer sheet
  s.type("y");   // a further copy: either case counts here
  s.type("n");
  EXPECT_EQ(number_page(s), Next{Op::display_commands});
  std::vector<std::string> lines = lines_of(s.printed());
  ASSERT_EQ(lines.size(), 3u * 66);
  EXPECT_EQ(slice(lines, 66, 66), slice(lines, 2 * 66, 66)) << "the copy repeats the sheet";
  expect_golden(after_lines(s.printed(), 66), "answer_sheet_every_kind.txt");

  for (const char* count : {" ANSWER COPIES PRINTED:  0 ", " ANSWER COPIES PRINTED:  1 ",
                            " ANSWER COPIES PRINTED:  2 "})
    EXPECT_TRUE(showed_in_colour(s, 11, 5, count, 15, 4)) << count;
  EXPECT_TRUE(showed_in_colour(s, 10, 40, "    PRINT THIS PAGES ANSWER SHEET Y/N?   ", 15, 4));
  EXPECT_TRUE(showed_in_colour(s, 11, 40, " IF NOT, THIS PAGES ANSWER DATA IS LOST! ", 15, 4));
  EXPECT_TRUE(showed_in_colour(s, 10, 40, "  DO YOU WANT TO PRINT ANOTHER  ", 15, 6));
  EXPECT_TRUE(showed_in_colour(s, 11, 40, " COPY OF THIS PAGES ANSWERS Y/N?", 15, 6));
  EXPECT_EQ(s.text(10, 40, 32), std::string(32, ' '));
  EXPECT_EQ(s.fg(10, 40), 15);
  EXPECT_EQ(s.bg(10, 40), 1);
  EXPECT_EQ(s.text(11, 5, 27), std::string(27, ' '));
  EXPECT_EQ(s.bg(11, 5), 1);
  EXPECT_EQ(s.fg(11, 5), 1);

  SessionState& st = s.state();
  EXPECT_EQ(st.answers.answer_copies_printed, 0);
  EXPECT_EQ(st.buffer.buffer_count, 0);
  EXPECT_EQ(st.answers.answer_sheet.number, 0);
  EXPECT_EQ(st.buffer.slots[1].database_name, "");
}

TEST(AnswerSheet, NumberingFollowsThePageAcrossPagesAndSections) {
  Scenario s;
  start_test(s);
  s.type("NN");
  for (int i = 1; i <= 17; ++i) print(s, true_false("PAGE ONE " + std::to_string(i), "TWO"));
  ASSERT_EQ(s.state().page.page_number, 1);
  print(s, true_false("PAGE TWO TRUE OR FALSE", "TWO"));
  print(s, multiple_choice("PAGE TWO CHOICE", "", "A", "", "", "A"));
  s.type("NYyn");
  number_page(s);
  std::vector<std::string> lines = lines_of(s.printed());
  ASSERT_EQ(lines.size(), 4u * 66);
  std::vector<std::string> sheet = slice(lines, 2 * 66, 66);
  EXPECT_EQ(sheet[3], "                          TRUE AND FALSE ANSWERS !");
  EXPECT_EQ(sheet[7].substr(0, 15), " 18 -PAGE TWO T");
  EXPECT_EQ(sheet[9], "");
  EXPECT_EQ(sheet[10], "                          MULTIPLE CHOICE ANSWERS !");
  EXPECT_EQ(sheet[14].substr(0, 12), " 1  PAGE TWO");
  EXPECT_EQ(sheet[15], "        A - A                   ");
  EXPECT_EQ(sheet[63], "              ANSWERS FOR PAGE # 2  OF TEST - QUIZ 1");
  EXPECT_EQ(slice(lines, 3 * 66, 66), sheet);

  // A further answer copy leaves the question page alone: a next page that
  // opens with another kind starts its numbering at 1.
  s.type("NN");
  print(s, fill_in("PAGE THREE", "", "X"));
  EXPECT_EQ(lines_of(s.printed())[4 * 66 + 7].substr(0, 14), " 1  -- PAGE TH");
}

TEST(AnswerSheet, EmptyBufferGivesBlankLinesAndTheAnswerFooter) {
  Scenario s;
  start_test(s, 48, "T");
  s.type("NYn");
  number_page(s);
  std::vector<std::string> lines = lines_of(s.printed());
  ASSERT_EQ(lines.size(), 2u * 60);
  for (size_t i = 60; i < lines.size(); ++i)
    EXPECT_EQ(lines[i], i == 60 + 57 ? "              ANSWERS FOR PAGE # 1  OF TEST - T" : "")
        << "line " << i - 59;
}

TEST(AnswerSheet, FillInAnswerNumber100IsEightyCharactersAndAnEmptyLine) {
  Scenario s;
  start_test(s);
  SessionState& st = s.state();
  st.buffer.slots[1] = fill_in(std::string(72, 'F'), "", "ONE", "TWO", "THREE");
  st.answers.answer_sheet.number = 100;
  st.page.page_number = 3;
  s.type("NYn");
  number_page(s);
  std::vector<std::string> lines = slice(lines_of(s.printed()), 66, 100);
  ASSERT_EQ(lines.size(), 67u) << "66 counted lines and the empty line after the long one";
  EXPECT_EQ(lines[7], " 100  --" + std::string(72, 'F'));
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines[9], "       (ONE                 ) - (TWO                 ) - (THREE               )");
  EXPECT_EQ(lines[64], "              ANSWERS FOR PAGE # 4  OF TEST - QUIZ 1");
}

// An answer sheet can need more lines than its page: multiple-choice
// questions with choice A only take 3 lines after the first on the page but
// 5 on the sheet. It ends like a page that passed its footer line.
TEST(AnswerSheet, SheetLongerThanItsPageStillGetsOneFooter) {
  Scenario s;
  start_test(s);
  s.type("NYn");
  for (int i = 1; i <= 17; ++i) print(s, multiple_choice("CHOICE " + std::to_string(i), "", "A", "", "", "A"));
  ASSERT_EQ(s.state().page.page_number, 1);
  std::vector<std::string> sheet = slice(lines_of(s.printed()), 66, 200);
  // 11 lines for the first answer, 5 for each of the other 16.
  ASSERT_EQ(sheet.size(), 91u + 4u);
  EXPECT_EQ(slice(sheet, 91, 4),
            (std::vector<std::string>{"", "              ANSWERS FOR PAGE # 1  OF TEST - QUIZ 1", "", ""}));
  EXPECT_EQ(std::count(sheet.begin(), sheet.end(), sheet[92]), 1);
  EXPECT_EQ(s.state().buffer.buffer_count, 0);
}

TEST(AnswerSheet, WrongKeysAtThePrompts) {
  Scenario s;
  start_test(s);
  print(s, true_false("ONE"));
  // At the sheet prompt lower case is wrong: a beep, the copies prompt again.
  // At the copy prompt a wrong key asks again.
  s.type("NyNYxn");
  number_page(s);
  // Copies prompt, sheet prompt, the wrong key, copies and sheet prompts
  // again, the copy prompt and the same prompt once more.
  EXPECT_EQ(s.bells(), 7);
  EXPECT_EQ(lines_of(s.printed()).size(), 2u * 66);
}

TEST(AnswerSheet, QuitAndMenuKeysAtTheCopyPromptLeaveThePageEnd) {
  struct Case {
    const char* key;
    Op op;
  };
  for (Case c : {Case{"q", Op::exit_program}, Case{"Q", Op::exit_program},
                 Case{"m", Op::show_main_menu}, Case{"M", Op::show_main_menu}}) {
    Scenario s;
    start_test(s);
    print(s, true_false("ONE"));
    s.type("NY").type(c.key);
    EXPECT_EQ(catch_leave(s), Next{c.op}) << c.key;
  }
}
