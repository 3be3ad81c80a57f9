// A test printed to a PDF by the print command: one PDF page for each
// printed page (copies and answer sheets included), each page's text the
// printed lines of that page, on both page lengths and both paper sizes.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/batch_print.h"
#include "base/cp437.h"
#include "print_fixture.h"
#include "support/files.h"
#include "support/pdf_text.h"

using namespace testbank;
using namespace testbank::testing;
using testbank::test::Page;

namespace {

// Every kind, with box drawing and accented letters in the questions.
std::vector<QuestionRecord> bank() {
  std::vector<QuestionRecord> b;
  for (int i = 1; i <= 30; ++i) {
    std::string n = std::to_string(i);
    b.push_back(true_false("IS \xC9\xCD\xBB A BOX " + n + "?", "CAF\x90 OR CAF\x82", i % 2 ? "T" : "F"));
    b.push_back(multiple_choice("WHICH IS NA\x8BVE " + n + "?", "", "\xDA\xC4\xBF", "GR\x9A\xE1", "SE\xA5OR", "B"));
    b.push_back(fill_in("\xB0\xB1\xB2 FILL " + n + " ____.", "", "\x9B\x9C\x9D"));
  }
  return b;
}

// The printed lines cut into pages: a page ends two lines after its
// footer (a question page's or an answer sheet's).
std::vector<Page> pages_of(const std::string& bytes) {
  std::vector<Page> pages(1);
  int after_footer = -1;
  for (const std::string& line : lines_of(bytes)) {
    pages.back().push_back(line);
    if (line.find("OF TEST - ") != std::string::npos) after_footer = 0;
    else if (after_footer >= 0 && ++after_footer == 2) {
      pages.emplace_back();
      after_footer = -1;
    }
  }
  if (pages.back().empty() || (pages.back().size() == 1 && pages.back()[0].empty())) pages.pop_back();
  return pages;
}

struct Case {
  int page_length;
  const char* paper;
};

class PrintToPdf : public ::testing::TestWithParam<Case> {};

TEST_P(PrintToPdf, EachPrintedPageIsAPdfPageWithItsLines) {
  Scenario s;
  store_bank(s, bank());
  PrintRequest r{{"MATH"}, "\xC9T\x90 4B", GetParam().page_length, 1, true, 1, "", GetParam().paper};
  std::ostringstream report;
  r.printer = (s.dir() / "test.txt").string();
  PrintOutcome text = batch_print(r, s.dir(), report);
  r.printer = "pdf:" + (s.dir() / "test.pdf").string();
  PrintOutcome pdf = batch_print(r, s.dir(), report);
  EXPECT_EQ(pdf.pages, text.pages);

  std::vector<Page> printed = pages_of(testbank::test::read_file(s.dir() / "test.txt"));
  ASSERT_GT(text.pages, 2);
  // Each page twice (a copy), its answer sheet twice.
  ASSERT_EQ(printed.size(), 4u * static_cast<std::size_t>(text.pages));
  std::string file = (s.dir() / "test.pdf").string();
  EXPECT_EQ(test::page_count(file), static_cast<int>(printed.size()));
  std::vector<int> grids;
  for (const Page& p : printed) grids.push_back(static_cast<int>(p.size()));
  std::vector<Page> shown = test::text_on_grid(file, *paper_by_name(GetParam().paper), grids);
  ASSERT_EQ(shown.size(), printed.size());
  for (std::size_t p = 0; p < printed.size(); ++p) {
    EXPECT_GE(printed[p].size(), static_cast<std::size_t>(GetParam().page_length + 12)) << "page " << p + 1;
    EXPECT_EQ(shown[p], test::as_utf8(printed[p])) << "page " << p + 1;
  }
  EXPECT_NE(test::run("pdfinfo '" + file + "'").find("Title:           \xE2\x95\x94T\xC3\x89 4B"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(LengthsAndPapers, PrintToPdf,
                         ::testing::Values(Case{54, "a4"}, Case{48, "letter"}, Case{54, "letter"}),
                         [](const auto& info) {
                           return std::to_string(info.param.page_length) + "_" + info.param.paper;
                         });

}  // namespace
