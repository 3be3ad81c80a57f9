// The too-long refusal at its edges: only a multiple-choice question that
// would open its section on a full page is refused; in print mode the page
// is closed and the question is not printed, counted or kept.
#include <gtest/gtest.h>

#include "print_fixture.h"

using namespace testbank;
using namespace testbank::testing;

TEST(TooLong, OnlyAMultipleChoiceSectionOpeningOnAFullPageIsRefused) {
  struct Case {
    const char* what;
    QuestionRecord q;
    int line_count;
    const char* section;  // section_type and current_section before the question
    bool refused;
  };
  const QuestionRecord choice = multiple_choice("PICK", "", "X", "", "", "A");
  const Case cases[] = {
      {"choice after true and false, count at the page length", choice, 54, "1", true},
      {"choice after true and false, one line less", choice, 53, "1", false},
      {"choice on a page whose section was emptied", choice, 54, "", true},
      {"choice in an open choice section, count past the page", choice, 55, "2", false},
      {"true and false after choices, count past the page", true_false("PICK"), 55, "2", false},
      {"fill in after true and false, count past the page", fill_in("PICK", "", "X"), 55, "1", false},
  };
  for (const Case& c : cases) {
    Scenario s;
    start_test(s);
    SessionState& st = s.state();
    st.page.question_sheet.line_count = c.line_count;
    st.page.question_sheet.section_type = st.page.question_sheet.current_section = c.section;
    st.page.question_sheet.number = 5;
    st.retrieval.record_number = 7;
    s.type("NN");  // the page end that follows: no copy, no answer sheet
    EXPECT_EQ(print(s, c.q), Next{Op::display_commands}) << c.what;
    bool printed = s.printed().find("PICK") != std::string::npos;
    EXPECT_EQ(printed, !c.refused) << c.what;
    EXPECT_EQ(s.showed(10, 40, "  THIS QUESTION IS TOO LONG !!  "), c.refused) << c.what;
    EXPECT_EQ(st.retrieval.record_number, 7) << c.what << ": print mode leaves the scan where it is";
    if (!c.refused) continue;
    // The page is closed at once: blank lines down to its footer, the
    // footer, two blank lines; nothing of the question is kept.
    std::vector<std::string> lines = lines_of(s.printed());
    ASSERT_EQ(lines.size(), 66u - c.line_count) << c.what;
    EXPECT_EQ(lines[63 - c.line_count], footer(1)) << c.what;
    EXPECT_EQ(st.page.page_number, 1) << c.what;
    EXPECT_EQ(st.page.question_sheet.number, 5) << c.what;
    EXPECT_EQ(st.buffer.slots[1].database_name, "") << c.what;
    EXPECT_EQ(s.bells(), 2 + 2) << c.what << ": two for the refusal, one for each prompt";
  }
}
