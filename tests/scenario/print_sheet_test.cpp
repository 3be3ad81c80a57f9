// The question page: sections, headers, numbering, line counting, the page
// closed by printing and by the number-the-page key.
#include <gtest/gtest.h>

#include "print_fixture.h"
#include "harness/images.h"

using namespace testbank;
using namespace testbank::testing;

namespace {

const std::string kSpaces72(72, ' ');

// Both counters are running values for the page: the lines used so far, and the number the next
// question of the section will take.
struct Step {
  QuestionRecord q;
  int line_count;       // after the question
  int question_number;  // after the question
};

}  // namespace

TEST(QuestionSheet, OnePageOfEveryKindClosedByTheNumberKey) {
  Scenario s;
  start_test(s);
  // The questions add 3 lines for true and false, 10 and 3 for the choices, 7 and 4 for the
  // fill-ins, after the 9 that open the page. The larger steps include a change of section, which
  // also restarts the numbering, so the number is 2 after the first question of each kind.
  const Step steps[] = {
      {true_false("THE EARTH IS ROUND.", "IT GOES AROUND THE SUN."), 9, 2},
      {true_false("WATER BOILS AT 50 DEGREES.", "", "F"), 12, 3},  // line 2 printed although empty
      {multiple_choice("WHICH IS A PRIME NUMBER?", "PICK ONE.", "4", "7", "9", "B"), 22, 2},
      {multiple_choice("THE SUN IS A", "", "STAR", "", "PLANET", "A"), 25, 3},  // no B, so no C
      {fill_in("THE CAPITAL OF FRANCE IS ____.", "", "PARIS"), 32, 2},
      {fill_in("A ____ HAS THREE ____ AND ____.", "LOOK AT THE PICTURE.", "TRIANGLE", "SIDES",
               "CORNERS"), 36, 3},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(print(s, step.q), Next{Op::display_commands});
    EXPECT_EQ(s.state().page.question_sheet.line_count, step.line_count) << step.q.line1;
    EXPECT_EQ(s.state().page.question_sheet.number, step.question_number) << step.q.line1;
  }
  EXPECT_TRUE(s.state().printer_recovery_in_force);
  // The answers are queued before the page end that reads them.
  s.type("NN");  // no copy, no answer sheet
  EXPECT_EQ(number_page(s), Next{Op::display_commands});
  EXPECT_EQ(s.state().page.question_sheet.line_count, 0);
  EXPECT_EQ(s.state().page.page_number, 1);
  // The count stood at 36, so closing adds 27 blank lines, the footer and two blank lines to reach
  // 66.
  EXPECT_EQ(lines_of(s.printed()).size(), 66u);
  expect_golden(s.printed(), "page_of_every_kind.txt");
}

TEST(QuestionSheet, EachKindOpeningAPage) {
  Scenario s;
  start_test(s);
  struct Page {
    QuestionRecord q;
    int line_count;
  };
  const Page pages[] = {
      {multiple_choice("WHICH COLOUR?", "OF THE SKY.", "RED", "BLUE", "GREEN", "B", "COLOURS"), 12},
      {fill_in("THE SKY IS ____.", "ON A CLEAR DAY.", "BLUE", "", "", "COLOURS"), 10},
      {true_false("THE SKY IS GREEN.", "", "F", "COLOURS"), 9},
  };
  // Each page is closed before the next question, and no two neighbours are of one kind, so every
  // question opens both a page and a section.
  for (const Page& p : pages) {
    print(s, p.q);
    EXPECT_EQ(s.state().page.question_sheet.line_count, p.line_count) << p.q.line1;
    EXPECT_EQ(s.state().page.question_sheet.number, 2) << "a new section on a new page starts at 1";
    s.type("NN");
    number_page(s);
  }
  // page_number counts the pages already ended, not the one being filled.
  EXPECT_EQ(s.state().page.page_number, 3);
  expect_golden(s.printed(), "each_kind_opening_a_page.txt");
}

TEST(QuestionSheet, NumberedLinePutsLine1InColumn8UpTo99) {
  struct Case {
    QuestionRecord q;
    int number;
    std::string start;
  };
  const Case cases[] = {
      {true_false("X"), 9, " 9  __ X"},      {true_false("X"), 10, " 10 __ X"},
      {multiple_choice("X", "", "A", "", "", "A"), 9, " 9  __ X"},
      {multiple_choice("X", "", "A", "", "", "A"), 99, " 99 __ X"},
      {fill_in("X", "", "B"), 9, " 9  -- X"}, {fill_in("X", "", "B"), 10, " 10 -- X"},
  };
  for (const Case& c : cases) {
    Scenario s;
    start_test(s);
    SessionState& st = s.state();
    // A section of the question's kind is open in the middle of the page.
    st.page.question_sheet.line_count = 20;
    // Both fields must match the question's kind, or a change of section would restart the
    // numbering at 1 and discard the number set below.
    st.page.question_sheet.section_type = st.page.question_sheet.current_section = c.q.question_type;
    st.page.question_sheet.number = c.number;
    print(s, c.q);
    std::vector<std::string> lines = lines_of(s.printed());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "") << "the separator";
    // The number and the answer mark take 7 columns together, so X lands in column 8, and 71
    // spaces pad it to the 72 of the stored field.
    EXPECT_EQ(lines[1], c.start + std::string(71, ' ')) << c.start;
    EXPECT_EQ(st.page.question_sheet.number, c.number + 1);
  }
}

TEST(QuestionSheet, Number100MakesAnEightyCharacterLineAndAnUncountedEmptyLine) {
  Scenario s;
  start_test(s);
  SessionState& st = s.state();
  st.page.question_sheet.line_count = 20;
  st.page.question_sheet.section_type = st.page.question_sheet.current_section = "1";
  st.page.question_sheet.number = 100;
  print(s, true_false(std::string(72, 'Q'), "TWO"));
  EXPECT_EQ(s.printed(), "\r\n 100 __ " + std::string(72, 'Q') + "\r\n\r\n       " +
                             "TWO" + std::string(69, ' ') + "\r\n");
  EXPECT_EQ(st.page.question_sheet.line_count, 23);
}

TEST(QuestionSheet, KindOtherThanTheThreePrintsOnlyBlankLinesAndIsKept) {
  Scenario s;
  start_test(s);
  print(s, true_false("FIRST"));
  QuestionRecord odd = true_false("NOT SHOWN", "NOR THIS");
  odd.question_type = "    ";
  // The output so far is kept so that only the bytes added by the odd question are compared.
  std::string before = s.printed();
  print(s, odd);
  // The change of section's blank line, then the true-and-false separator.
  EXPECT_EQ(s.printed().substr(before.size()), "\r\n\r\n");
  EXPECT_EQ(s.state().page.question_sheet.line_count, 11);
  EXPECT_EQ(s.state().page.question_sheet.current_section, "1");
  // The question is stored in the page buffer although none of its text was printed.
  EXPECT_EQ(s.state().buffer.buffer_count, 2);
  EXPECT_EQ(s.state().page.question_sheet.number, 1) << "the change of section restarted the numbering";
}

TEST(QuestionSheet, PageClosedByPrintingAt54And48Lines) {
  for (int length : {54, 48}) {
    Scenario s;
    start_test(s, length);
    // 9 lines for the first question, 3 for each after it: the page ends
    // after the question that brings the count past length + 1.
    int questions = 0;
    Next next{Op::display_commands};
    // These keys wait unread until the print that ends the page asks about copies and the answer
    // sheet.
    s.type("NN");
    // page_number stays 0 until the first page has ended, so the loop stops at the question that
    // closes it.
    while (s.state().page.page_number == 0) {
      ++questions;
      next = print(s, true_false("QUESTION " + std::to_string(questions), "LINE TWO"));
    }
    // At 54 lines, 16 questions make 9 + 15 * 3 = 54 and the 17th makes 57, past 55. At 48 lines,
    // 14 make 48 and the 15th makes 51, past 49.
    EXPECT_EQ(questions, length == 54 ? 17 : 15);
    EXPECT_EQ(next, Next{Op::display_commands});
    EXPECT_EQ(s.state().page.question_sheet.line_count, 0);
    EXPECT_EQ(s.state().page.footer_line, length + 8);
    std::vector<std::string> lines = lines_of(s.printed());
    // The sheet is 12 lines longer than the chosen length, 66 or 60, and the footer is its third
    // line from the end.
    ASSERT_EQ(lines.size(), static_cast<size_t>(length + 12));
    EXPECT_EQ(lines[length + 9], "                   QUESTIONS  -  PAGE # 1 OF TEST - QUIZ 1");
    expect_golden(s.printed(), "page_closed_at_" + std::to_string(length) + ".txt");
    // The next question opens the next page: three blank lines and a header,
    // and its numbering goes on.
    print(s, true_false("NEXT PAGE"));
    // The printed bytes accumulate over the run, so the new page begins at index length + 12.
    std::vector<std::string> next_page = lines_of(s.printed());
    EXPECT_EQ(next_page[length + 12], "");
    EXPECT_EQ(next_page[length + 15], "                           TRUE AND FALSE QUESTIONS !");
    // The section is still true and false, so the number carries over the page end: 18 after 17
    // questions, or 16 after 15. The question is the eighth line of its page.
    EXPECT_EQ(next_page[length + 19].substr(0, 10), " " + std::to_string(questions + 1) + " __ NEX");
  }
}
