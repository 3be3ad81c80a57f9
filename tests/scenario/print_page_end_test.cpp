// Page ends: print all across pages, the too-long refusal, the number-the-
// page key, pages whose last question passes the footer line, and the page
// length asked for again until one is chosen.
#include <gtest/gtest.h>

#include "print_fixture.h"
#include "harness/images.h"

using namespace testbank;
using namespace testbank::testing;

namespace {

std::vector<QuestionRecord> true_false_run(int n) {
  std::vector<QuestionRecord> v;
  for (int i = 1; i <= n; ++i) v.push_back(true_false("TRUE OR FALSE " + std::to_string(i), "LINE TWO"));
  return v;
}

}  // namespace

TEST(PageEnd, PrintAllRefusesAMultipleChoiceSectionOnAFullPageAndPrintsItFirstOnTheNext) {
  Scenario s;
  start_test(s);
  std::vector<QuestionRecord> records = true_false_run(16);  // 9 + 15 * 3 = 54 lines
  records.push_back(multiple_choice("WHICH ONE?", "", "THIS", "THAT", "NEITHER", "C"));
  records.push_back(true_false("BACK TO TRUE OR FALSE", "LINE TWO"));
  records.push_back(fill_in("FILL IN ____.", "", "THIS"));
  s.type("NN").type("NN");  // no copies, no answer sheets, on both pages
  EXPECT_EQ(print_all(s, records), 20) << "the refused question is printed on the second try";
  EXPECT_EQ(s.state().retrieval.record_number, 20);
  EXPECT_EQ(s.state().page.page_number, 1);
  EXPECT_EQ(number_page(s), Next{Op::display_commands});
  EXPECT_EQ(s.state().page.page_number, 2);
  expect_golden(s.printed(), "print_all_two_pages.txt");

  EXPECT_TRUE(showed_in_colour(s, 10, 40, "  THIS QUESTION IS TOO LONG !!  ", 15, 2));
  EXPECT_TRUE(showed_in_colour(s, 11, 40, " RE-ENTER AFTER ANSWERS PROMPT! ", 15, 2));
  EXPECT_EQ(s.bells(), 2 + 2 + 2) << "two for the refusal, one for each prompt of two pages";
  const auto& bells = s.device().bell_times();
  EXPECT_GE(bells[2] - bells[1], Millis{3000}) << "the message stays three seconds";
}

TEST(PageEnd, NumberKeyOnAnEmptyPageGivesBlankLinesAndTheNextPageNumber) {
  Scenario s;
  start_test(s, 54, "");
  s.state().page.page_number = 1;
  s.type("NN");
  EXPECT_EQ(number_page(s), Next{Op::display_commands});
  std::vector<std::string> lines = lines_of(s.printed());
  ASSERT_EQ(lines.size(), 66u);
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i], i == 63 ? footer(2, "") : "") << "line " << i + 1;
  EXPECT_EQ(s.state().page.page_number, 2);
  EXPECT_FALSE(s.state().printer_recovery_in_force) << "only a printed question puts it in force";
}

// Questions whose last line lands on or past the footer line: the page gets
// one blank line, the footer and two blank lines, and the page end goes on
// with the copies prompt and the emptied buffer.
TEST(PageEnd, PageWhoseCountPassedTheFooterLineStillGetsItsFooter) {
  struct Case {
    int line_count;
    QuestionRecord q;
    int lines;  // printed by the question
  };
  const Case cases[] = {
      {53, multiple_choice("LONG ONE", "LINE TWO", "A", "B", "C", "A"), 10},
      {55, fill_in("LONG ONE", "LINE TWO", "X"), 8},
  };
  for (const Case& c : cases) {
    Scenario s;
    start_test(s);
    SessionState& st = s.state();
    st.page.question_sheet.line_count = c.line_count;
    st.page.question_sheet.section_type = st.page.question_sheet.current_section = "1";
    st.page.question_sheet.number = 5;
    s.type("NN");
    EXPECT_EQ(print(s, c.q), Next{Op::display_commands});
    std::vector<std::string> lines = lines_of(s.printed());
    ASSERT_EQ(lines.size(), static_cast<size_t>(c.lines + 4));
    EXPECT_EQ(slice(lines, c.lines, 4), (std::vector<std::string>{"", footer(1), "", ""}));
    EXPECT_EQ(st.page.page_number, 1);
    EXPECT_EQ(st.page.question_sheet.line_count, 0);
    EXPECT_EQ(st.buffer.buffer_count, 0) << "the page's buffer was emptied";
    EXPECT_EQ(s.bells(), 2) << "the copies and the answer-sheet prompts were offered";
  }
}

TEST(PageEnd, PageLengthIsAskedForAgainUntilOneIsChosen) {
  Scenario s;
  s.write_file("PICKPRTR.000", full_page_image('p', 0x1F));
  set_mode(s.state(), Mode::print_shown);
  s.type("xq2");  // two keys that choose nothing, then 48 lines
  EXPECT_EQ(print(s, true_false("ONE")), Next{Op::display_commands});
  EXPECT_EQ(s.state().test.page_length, 48);
  EXPECT_FALSE(s.device().keys_left());
  EXPECT_EQ(lines_of(s.printed()).size(), 9u);
  EXPECT_EQ(s.text(1, 1, 1), "p") << "the choice screen stays";
}

TEST(PageEnd, NumberKeyBeforeAnyLengthWasChosenAsksForIt) {
  Scenario s;
  s.write_file("PICKPRTR.000", full_page_image('p', 0x1F));
  s.type("1NN");
  EXPECT_EQ(number_page(s), Next{Op::display_commands});
  EXPECT_EQ(lines_of(s.printed()).size(), 66u);
}
