// The layout of a printed page without printer or screen: the lines a
// question or an answer adds, the sections and their numbering, the
// too-long refusal at its edges, and the end of a page.
#include <gtest/gtest.h>

#include "printing/layout.h"

using namespace testbank;

namespace {

// Fields not set here stay blank at full width, as in a stored record. An empty line2 or b
// therefore reaches the layout as 72 or 20 blanks, and the layout has to take that as nothing to
// print.
QuestionRecord question(const std::string& kind, const std::string& line1,
                        const std::string& line2 = "", const std::string& b = "") {
  QuestionRecord q;
  for (int n = 1; n <= kFieldCount; ++n) q.field(n) = fit_width("", kFieldLayout[n].width);
  q.database_name = fit_width("MATH", 10);
  q.question_type = kind;
  q.data_line = fit_width("CHAPTER 1", 72);
  q.line1 = fit_width(line1, 72);
  q.line2 = fit_width(line2, 72);
  q.choice_a = fit_width("A", 20);
  q.choice_b = fit_width(b, 20);
  q.answer = fit_width(kind == "2" ? "A" : "T", 4);
  return q;
}

// Each line as the printer gets it, items joined (numbers in display form).
std::vector<std::string> text_of(const PrintLines& lines) {
  // A number gets one blank on each side, so 12 becomes " 12 ". Trailing blanks are dropped, so a
  // padded field compares with its bare text and a line of 72 blanks with "".
  std::vector<std::string> out;
  for (const PrintLine& line : lines) {
    std::string t;
    for (const PrintItem& item : line) {
      if (const double* n = std::get_if<double>(&item))
        t += " " + std::to_string(static_cast<int>(*n)) + " ";
      else
        t += std::get<std::string>(item);
    }
    while (!t.empty() && t.back() == ' ') t.pop_back();
    out.push_back(t);
  }
  return out;
}

// Both section members get the same kind, which stands for a section whose header is printed and
// which is still going on. Tests that need the two to differ build the Sheet themselves.
Sheet open_section(const std::string& kind, int line_count, int number = 5) {
  return Sheet{line_count, number, kind, kind};
}

}  // namespace

TEST(PageLayout, LinesAQuestionAdds) {
  struct Case {
    const char* what;
    Sheet before;
    QuestionRecord q;
    int lines;
  };
  // A question in its open section starts with one separator line. Opening a section mid-page
  // costs 4 lines more (fill in: 3 becomes 7, fullest multiple choice: 6 becomes 10), and at the
  // top of a page 6 more (true and false: 3 becomes 9).
  const Case cases[] = {
      {"true and false, top of page", {}, question("1", "T"), 9},
      {"true and false, same section: line 2 always", open_section("1", 20), question("1", "T"), 3},
      {"multiple choice, only choice A", open_section("2", 20), question("2", "M"), 3},
      {"multiple choice with line 2 and B, C", open_section("2", 20), question("2", "M", "L2", "B"), 6},
      {"fill in, no line 2", open_section("3", 20), question("3", "F"), 3},
      {"fill in with line 2", open_section("3", 20), question("3", "F", "L2"), 4},
      {"new section mid-page: blank line and header", open_section("1", 20), question("3", "F"), 7},
      {"multiple choice opening a section, fullest", open_section("1", 20), question("2", "M", "L2", "B"), 10},
      {"another kind: only the blank lines", open_section("1", 20), question("    ", "X"), 2},
  };
  for (const Case& c : cases) {
    // question_lines moves the sheet on as it builds the lines, so it works on a copy and c.before
    // keeps the count to compare with.
    Sheet page = c.before;
    PrintLines lines = question_lines(page, c.q);
    EXPECT_EQ(static_cast<int>(lines.size()), c.lines) << c.what;
    EXPECT_EQ(page.line_count, c.before.line_count + c.lines) << c.what;
  }
}

TEST(PageLayout, FirstQuestionOfATest) {
  Sheet page;
  // The last "" is the question's blank second line, which true and false prints even when it has
  // no text.
  EXPECT_EQ(text_of(question_lines(page, question("1", "THE EARTH IS ROUND."))),
            (std::vector<std::string>{"", "", "", std::string(27, ' ') + "TRUE AND FALSE QUESTIONS !",
                                      "", "DATA: CHAPTER 1", "", " 1  __ THE EARTH IS ROUND.", ""}));
  EXPECT_EQ(page.number, 2);
  EXPECT_EQ(page.section_type, "1");
  EXPECT_EQ(page.current_section, "1");
}

TEST(PageLayout, SectionsAndTheirNumbering) {
  struct Case {
    const char* what;
    Sheet before;
    std::string kind;
    int number;           // printed on the question
    int header_lines;     // 0: the separator only
  };
  // Numbering restarts when the kind differs from the third member of the sheet. The third and
  // fifth cases both change kind at the top of a page: with "1" there the number goes back to 1,
  // with "" it stays 7.
  const Case cases[] = {
      {"same section mid-page goes on", open_section("1", 20, 7), "1", 7, 0},
      {"another kind mid-page starts at 1", open_section("1", 20, 7), "2", 1, 1},
      {"another kind at the top of a page starts at 1", open_section("1", 0, 7), "3", 1, 1},
      {"the same kind at the top of a page: header, numbering goes on", open_section("1", 0, 7), "1",
       7, 1},
      {"no header yet at the top: another kind goes on numbering", Sheet{0, 7, "", "1"}, "2", 7, 1},
  };
  for (const Case& c : cases) {
    Sheet page = c.before;
    std::vector<std::string> lines = text_of(question_lines(page, question(c.kind, "Q")));
    const std::string numbered = " " + std::to_string(c.number) + "  " + (c.kind == "3" ? "--" : "__") + " Q";
    EXPECT_NE(std::find(lines.begin(), lines.end(), numbered), lines.end()) << c.what;
    // The DATA line is printed along with a section header, so finding it tells that a header was
    // printed, whatever the kind.
    const bool header = std::any_of(lines.begin(), lines.end(),
                                    [](const std::string& l) { return l == "DATA: CHAPTER 1"; });
    EXPECT_EQ(header, c.header_lines == 1) << c.what;
    EXPECT_EQ(page.number, c.number + 1) << c.what;
    EXPECT_EQ(page.current_section, c.kind) << c.what;
  }
}

TEST(PageLayout, TooLongOnlyForAMultipleChoiceSectionOpenedAtThePageLength) {
  struct Case {
    std::string kind, open;
    int line_count;
    bool fits;
  };
  const Case cases[] = {
      {"2", "1", 53, true},   {"2", "1", 54, false}, {"2", "", 54, false}, {"2", "1", 70, false},
      {"2", "2", 54, true},   {"2", "2", 200, true}, {"1", "2", 200, true}, {"3", "1", 200, true},
  };
  for (const Case& c : cases) {
    Sheet page{c.line_count, 3, c.open, c.open};
    EXPECT_EQ(question_fits(page, question(c.kind, "Q"), 54), c.fits)
        << "kind " << c.kind << " open " << c.open << " at " << c.line_count;
  }
  // Nothing is printed on this sheet, yet its count has already reached a page length of 0, so the
  // question is refused.
  Sheet unchosen;
  EXPECT_FALSE(question_fits(unchosen, question("2", "Q"), 0)) << "page length not chosen yet";
}

TEST(PageLayout, PageFullOncePastPageLengthPlusOne) {
  // 54 + 1 = 55 is still not full; 56 is the first count that ends the page.
  EXPECT_FALSE(page_full(Sheet{55, 1, "1", "1"}, 54));
  EXPECT_TRUE(page_full(Sheet{56, 1, "1", "1"}, 54));
}

TEST(PageLayout, PageEndFillsToTheFooterLine) {
  struct Case {
    int page_length, line_count;
    int lines;  // added, footer and its two blank lines included
  };
  const Case cases[] = {
      {54, 0, 66}, {48, 0, 60}, {54, 20, 46}, {54, 62, 4}, {54, 63, 3 + 1}, {54, 70, 4}, {48, 56, 4},
  };
  for (const Case& c : cases) {
    Sheet sheet{c.line_count, 1, "1", "1"};
    const PrintLine footer = question_footer(3, "QUIZ");
    std::vector<std::string> lines =
        text_of(page_end_lines(sheet, footer_line_of(c.page_length), footer));
    ASSERT_EQ(static_cast<int>(lines.size()), c.lines) << c.page_length << " at " << c.line_count;
    // Two blank lines follow the footer, which makes it the third line from the end.
    EXPECT_EQ(lines[lines.size() - 3], std::string(19, ' ') + "QUESTIONS  -  PAGE # 3 OF TEST - QUIZ");
    EXPECT_EQ(sheet.line_count, c.line_count + c.lines);
  }
}

TEST(PageLayout, FooterLines) {
  // With no test name the line ends at the dash, because text_of drops the blank after it.
  EXPECT_EQ(text_of({question_footer(12, "")}).front(),
            std::string(19, ' ') + "QUESTIONS  -  PAGE # 12 OF TEST -");
  EXPECT_EQ(text_of({answer_footer(4, "QUIZ 1")}).front(),
            std::string(14, ' ') + "ANSWERS FOR PAGE # 4  OF TEST - QUIZ 1");
}

TEST(AnswerLayout, AnswerNumber100) {
  // A full first line with a three-digit number is the widest case: 8 characters before the text
  // and 72 of text make exactly 80.
  QuestionRecord q = question("3", std::string(72, 'F'));
  q.blank1 = fit_width("ONE", 20);
  q.blank2 = fit_width("TWO", 20);
  q.blank3 = fit_width("THREE", 20);
  Sheet sheet{0, 100, "", ""};
  std::vector<std::string> lines = text_of(answer_lines(sheet, q));
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[3], std::string(26, ' ') + "FILL IN THE BLANKS ANSWERS !");
  EXPECT_EQ(lines[7], " 100  --" + std::string(72, 'F'));
  EXPECT_EQ(lines[8], "       (ONE                 ) - (TWO                 ) - (THREE               )");
  EXPECT_EQ(sheet.number, 101);
}

TEST(AnswerLayout, AnswerOfAnotherKindPrintsOnlyBlankLines) {
  Sheet sheet{0, 1, "", ""};
  // Only the effect on the sheet matters here: section 1 is now open and the next number is 2, so
  // the 1 printed further down shows the restart.
  answer_lines(sheet, question("1", "ONE"));
  // The odd answer: the change of section's blank line and the separator of
  // the section still open; the numbering starts again. The next answer
  // goes on in the open section: its separator, then number 1.
  EXPECT_EQ(text_of(answer_lines(sheet, question("    ", "ODD"))), (std::vector<std::string>{"", ""}));
  std::vector<std::string> three = text_of(answer_lines(sheet, question("1", "THREE")));
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0], "");
  EXPECT_EQ(three[1].substr(0, 10), " 1 --THREE");
  EXPECT_EQ(three[2].substr(0, 3), " T");
}

TEST(AnswerLayout, LinesAnAnswerAdds) {
  struct Case {
    const char* what;
    QuestionRecord q;
    std::string answer;
    int lines;  // in an open section of its kind
  };
  // A choice that exists adds a line for its text: B gives 5 lines, while D, which the question
  // lacks, gives 4. A second line of text adds one more in multiple choice and fill in alike.
  const Case cases[] = {
      {"true and false", question("1", "T"), "T", 3},
      {"multiple choice, chosen B", question("2", "M", "", "B"), "B", 5},
      {"multiple choice, no such choice", question("2", "M"), "D", 4},
      {"multiple choice with line 2", question("2", "M", "L2"), "A", 6},
      {"fill in", question("3", "F"), "", 3},
      {"fill in with line 2", question("3", "F", "L2"), "", 4},
  };
  for (const Case& c : cases) {
    QuestionRecord q = c.q;
    // This replaces the answer question() put in; "" becomes four blanks, as a fill in question
    // keeps its answers in the blank fields.
    q.answer = fit_width(c.answer, 4);
    Sheet sheet{20, 2, q.question_type, q.question_type};
    EXPECT_EQ(static_cast<int>(answer_lines(sheet, q).size()), c.lines) << c.what;
    EXPECT_EQ(sheet.line_count, 20 + c.lines) << c.what;
  }
}
