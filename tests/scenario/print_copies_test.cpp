// Extra copies of a page: reprinted from the page buffer, line for line,
// with the page's own number; the prompt and its count.
#include <gtest/gtest.h>

#include "print_fixture.h"

using namespace testbank;
using namespace testbank::testing;

namespace {

// A page with a section change in the middle, numbered on request.
void print_mixed_page(Scenario& s) {
  print(s, true_false("ONE", "LINE TWO"));
  print(s, true_false("TWO"));
  print(s, multiple_choice("THREE", "", "X", "Y", "Z", "B"));
  print(s, fill_in("FOUR ____.", "LINE TWO", "FIVE"));
}

std::string numbered(const std::string& text, int n) { return text + std::to_string(n); }

std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

}  // namespace

TEST(TestCopies, CopiesRepeatThePageWithItsPageNumberAndCountInThePrompt) {
  Scenario s;
  start_test(s);
  print_mixed_page(s);
  const QuestionRecord shown = true_false("ON THE SCREEN");
  s.state().question = shown;
  s.type("y");   // lower case is a wrong key: a beep and the prompt again
  s.type("YY");  // two extra copies
  s.type("NN");
  EXPECT_EQ(number_page(s), Next{Op::display_commands});
  std::vector<std::string> lines = lines_of(s.printed());
  ASSERT_EQ(lines.size(), 3u * 66);
  std::string page = s.printed().substr(0, s.printed().size() / 3);
  EXPECT_EQ(s.printed(), repeat(page, 3));
  EXPECT_EQ(lines[63], footer(1));
  EXPECT_EQ(s.state().page.page_number, 1);
  EXPECT_EQ(s.state().question, shown) << "the question on the screen stays the current one";

  for (const char* count : {"TEST COPIES PRINTED:  1 ", "TEST COPIES PRINTED:  2 ", "TEST COPIES PRINTED:  3 "})
    EXPECT_TRUE(showed_in_colour(s, 11, 5, count, 15, 4)) << count;
  EXPECT_TRUE(showed_in_colour(s, 10, 40, " WOULD YOU LIKE ANOTHER COPY OF THE TEST ", 15, 6));
  EXPECT_TRUE(showed_in_colour(s, 11, 40, " QUESTIONS THAT YOU JUST PRINTED  Y/N?   ", 15, 6));
  EXPECT_EQ(s.bells(), 2 + 3 + 1) << "two for the wrong key, one per prompt, one for the answers";
  // Left behind: the prompts and the counts erased.
  EXPECT_TRUE(showed_in_colour(s, 10, 40, std::string(41, ' '), 15, 1));
  EXPECT_TRUE(showed_in_colour(s, 11, 5, std::string(27, ' '), 1, 1));
  EXPECT_EQ(s.state().page.test_copies_printed, 0);

  // The next page's prompt counts from 1 again and its footer has the next number.
  s.type("YNN");
  print(s, true_false("NEXT PAGE"));
  number_page(s);
  std::vector<std::string> after = lines_of(s.printed());
  ASSERT_EQ(after.size(), 5u * 66);
  EXPECT_EQ(after[3 * 66 + 63], footer(2));
  EXPECT_EQ(after[4 * 66 + 63], footer(2));
}

TEST(TestCopies, CopyInsidePrintAllResumesTheScanAfterThePage) {
  Scenario s;
  start_test(s);
  std::vector<QuestionRecord> records;
  for (int i = 1; i <= 18; ++i) records.push_back(true_false(numbered("Q", i), "TWO"));
  s.type("YNN");  // page 1 (questions 1-17) with one copy
  s.type("NN");   // page 2
  EXPECT_EQ(print_all(s, records), 18);
  number_page(s);
  std::vector<std::string> lines = lines_of(s.printed());
  ASSERT_EQ(lines.size(), 3u * 66);
  EXPECT_EQ(slice(lines, 0, 66), slice(lines, 66, 66));
  EXPECT_EQ(lines[2 * 66 + 7].substr(0, 9), " 18 __ Q1");
}

TEST(TestCopies, CopyOfAnEmptyNumberedPageIsBlankLinesAndTheFooter) {
  Scenario s;
  start_test(s);
  s.type("YNN");
  number_page(s);
  std::vector<std::string> lines = lines_of(s.printed());
  ASSERT_EQ(lines.size(), 2u * 66);
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i], i % 66 == 63 ? footer(1) : "") << "line " << i + 1;
}

// Slots left from an earlier page (a new test started in the middle of a
// page empties only the count) make a copy longer than its page: the copy
// stops at its footer and the prompt asks again.
TEST(TestCopies, CopyLongerThanItsPageEndsWithItsFooter) {
  Scenario s;
  start_test(s);
  SessionState& st = s.state();
  for (int n = 3; n <= 15; ++n) st.buffer.slots[n] = true_false("OLD " + std::to_string(n), "TWO");
  st.buffer.slots[16] = fill_in("OLD FILL IN", "LINE TWO", "X");
  for (int n = 17; n <= 20; ++n) st.buffer.slots[n] = true_false("NEVER REACHED");
  print(s, multiple_choice("NEW ONE", "", "A", "", "", "A"));
  print(s, multiple_choice("NEW TWO", "", "A", "", "", "A"));
  s.type("YNN");
  EXPECT_EQ(number_page(s), Next{Op::display_commands});
  std::vector<std::string> lines = lines_of(s.printed());
  // The copy: 12 lines of the page, 7 for the first old question, 3 for
  // each of the twelve after it (55), 8 for the fill-in (63): past the footer line.
  ASSERT_EQ(lines.size(), 66u + 67u);
  EXPECT_EQ(slice(lines, 66 + 63, 4), (std::vector<std::string>{"", footer(1), "", ""}));
  EXPECT_EQ(s.bells(), 3) << "the copies prompt twice, then the answer-sheet prompt";
  EXPECT_EQ(st.page.question_sheet.line_count, 0);
}

// A question refused inside a copy came from the buffer: the print-all scan
// keeps its place and the question refused on the page comes next.
TEST(TestCopies, RefusalInsideACopyLeavesThePrintAllScanAlone) {
  Scenario s;
  start_test(s);
  std::vector<QuestionRecord> records;
  for (int i = 1; i <= 16; ++i) records.push_back(true_false(numbered("Q", i), "TWO"));
  records.push_back(multiple_choice("REFUSED ON PAGE ONE", "", "A", "B", "C", "A"));
  s.state().buffer.slots[17] = multiple_choice("OLD", "", "A", "", "", "A");
  s.type("YNN").type("NN");
  print_all(s, records);
  number_page(s);
  std::vector<std::string> lines = lines_of(s.printed());
  ASSERT_EQ(lines.size(), 3u * 66);
  EXPECT_EQ(slice(lines, 0, 66), slice(lines, 66, 66));
  EXPECT_EQ(lines[2 * 66 + 7].substr(0, 25), " 1  __ REFUSED ON PAGE ON");
}

// Every sheet that reaches the printer ends as a page the port is told of:
// the page, its copy, the answer sheet and its copy, each right after the
// two blank lines that follow its footer.
TEST(TestCopies, EveryPrintedSheetEndsAPage) {
  auto log = std::make_shared<PortLog>();
  Scenario s(recording_port(log));
  start_test(s);
  print_mixed_page(s);
  s.type("YNYYn");
  number_page(s);
  std::vector<std::size_t> ends;
  std::size_t at = 0;
  for (const std::string& line : lines_of(log->bytes)) {
    at += line.size() + 2;
    if (line.rfind(std::string(19, ' ') + "QUESTIONS", 0) == 0 || line.find("ANSWERS FOR PAGE") != std::string::npos)
      ends.push_back(at + 4);
  }
  EXPECT_EQ(ends.size(), 4u);
  EXPECT_EQ(log->page_ends, ends);
  EXPECT_EQ(log->page_ends.back(), log->bytes.size());
}
