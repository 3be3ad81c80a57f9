// Paper that matches the page: P after extra copies prints the question on
// the screen, copies and answer sheets of a page on which a new test was
// begun hold that page, and answer copies leave the next page alone.
#include <cctype>
#include <utility>

#include "print_fixture.h"
#include "retrieval_fixture.h"

using namespace testbank;
using namespace testbank::testing;

namespace {

// Lines on one sheet at the 54-line page length that key 1 chooses: the footer is at index 63,
// with two blank lines after it.
constexpr size_t kPage = 66;

// The numbered lines of printed lines: (number, line1 at its 72 columns),
// for the question page and the answer sheet alike.
std::vector<std::pair<int, std::string>> numbered_entries(const std::vector<std::string>& lines) {
  // A numbered line is a blank, the number, the answer mark and 72 columns of text, so it is
  // longer than 72 and has a digit second. Headers, footers and lines of choices fail that test.
  // stoi skips the blank and stops after the digits, so " 9  __ X" gives 9, and taking the last 72
  // characters works whatever the width of the number.
  std::vector<std::pair<int, std::string>> out;
  for (const std::string& l : lines)
    if (l.size() > 72 && l[0] == ' ' && std::isdigit(static_cast<unsigned char>(l[1])))
      out.emplace_back(std::stoi(l), l.substr(l.size() - 72));
  return out;
}

QuestionRecord mc(const std::string& name, const std::string& line1) {
  return testbank::testing::multiple_choice(name, line1);
}

}  // namespace

TEST(PrintFaithful, PAfterExtraCopiesPrintsTheQuestionOnTheScreen) {
  BankScenario s(Bank{question("MATH", "1", "FIRST QUESTION"), question("MATH", "1", "SECOND QUESTION")});
  retrieve(s, "MATH", "Y").line(keys_for("T")).type(keys_for("P")).type("1").press(key::right);
  // The keys Y, N, N answer the prompts in turn: a copy, no further copy, no answer sheet. The
  // return key then dismisses the completion banner before P is typed.
  s.type("#").type(keys_for("YNN")).after(30).press("\r").type(keys_for("P"));
  s.run();
  std::vector<std::string> lines = lines_of(s.printed());
  ASSERT_GT(lines.size(), 2 * kPage);
  // The first two sheets are the page and its copy, both holding the first question; what follows
  // is the output of the last P alone.
  std::vector<std::string> after(lines.begin() + 2 * kPage, lines.end());
  auto printed = numbered_entries(after);
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0].second.substr(0, 15), "SECOND QUESTION");
  EXPECT_EQ(line1_shown(s).substr(0, 15), "SECOND QUESTION") << "the display stays as it was";
}

TEST(PrintFaithful, NewTestInTheMiddleOfAPageKeepsItsCopyAndAnswerSheet) {
  // HIST ONE is stored before MATH THREE but printed after it, so the order expected below is that
  // of printing, not of the records.
  BankScenario s(Bank{question("MATH", "1", "MATH ONE"), question("MATH", "1", "MATH TWO"),
                      mc("HIST", "HIST ONE"), mc("MATH", "MATH THREE"),
                      question("HIST", "3", "HIST TWO")});
  retrieve(s, "MATH", "Y").line(keys_for("T1")).type(keys_for("A")).type("1");
  s.type(keys_for("N")).line(keys_for("HIST")).type(keys_for("Y")).line(keys_for("T2"));
  // Y, N, Y, N asks for one copy and one answer sheet, which with the page itself makes three
  // sheets.
  s.type(keys_for("A")).type("#").type(keys_for("YNYN"));
  s.run();
  std::vector<std::string> lines = lines_of(s.printed());
  ASSERT_EQ(lines.size(), 3 * kPage);
  std::vector<std::string> page = slice(lines, 0, kPage);
  EXPECT_EQ(slice(lines, kPage, kPage), page) << "the copy is the page, line for line";

  auto on_page = numbered_entries(page);
  ASSERT_EQ(on_page.size(), 5u);
  const char* order[] = {"MATH ONE", "MATH TWO", "MATH THREE", "HIST ONE", "HIST TWO"};
  // rfind from position 0 is a starts-with test, needed because the text is padded to 72 columns.
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(on_page[i].second.rfind(order[i], 0), 0u) << i;
  EXPECT_EQ(numbered_entries(slice(lines, 2 * kPage, kPage)), on_page)
      << "the answer sheet answers the page's questions, in order, with their numbers";
  // The footer carries the title in force when the page ended, T2, although the page was begun
  // under T1.
  EXPECT_EQ(lines[2 * kPage + 63], "              ANSWERS FOR PAGE # 1  OF TEST - T2");
}

TEST(PrintFaithful, AnswerCopiesLeaveTheNextPageAlone) {
  Bank bank;
  // Seventeen true-and-false questions fill page 1: 9 lines for the first and 16 * 3 for the rest
  // make 57, past the limit of 55. The choice question therefore opens page 2.
  for (int i = 1; i <= 17; ++i) bank.push_back(question("MATH", "1", "TRUE " + std::to_string(i)));
  bank.push_back(mc("MATH", "THE CHOICE"));
  std::vector<std::string> second_page;
  for (int further : {0, 1, 2}) {
    BankScenario s(bank);
    retrieve(s, "MATH", "Y").line(keys_for("T")).type(keys_for("A")).type("1");
    // No copy, then an answer sheet, then one Y for each further answer copy and an N to stop;
    // with two further copies the keys are NYYYN.
    s.type(keys_for("NY" + std::string(static_cast<size_t>(further), 'Y') + "N"));
    s.type("#").type(keys_for("NN"));
    s.run();
    std::vector<std::string> lines = lines_of(s.printed());
    ASSERT_EQ(lines.size(), (3u + static_cast<size_t>(further)) * kPage) << further;
    // Page 2 is taken from the end, since the number of answer sheets before it varies.
    std::vector<std::string> page2 = slice(lines, lines.size() - kPage, kPage);
    auto entries = numbered_entries(page2);
    ASSERT_EQ(entries.size(), 1u) << further;
    EXPECT_EQ(entries[0].first, 1) << further << ": a new section opens the page";
    // The run without further copies supplies the page that the other two runs must match exactly.
    if (further == 0) second_page = page2;
    EXPECT_EQ(page2, second_page) << further << " further answer copies";
  }
}
