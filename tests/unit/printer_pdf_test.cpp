// PDF pages: one PDF page per printed page, the lines where they were
// printed, the font embedded, the file whole or not there at all. Checked
// with poppler's pdfinfo, pdffonts and pdftotext.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "base/cp437.h"
#include "printer/paged/pdf_render.h"
#include "printer/printer_channel.h"
#include "support/pdf_text.h"
#include "support/files.h"

using namespace testbank;
using namespace testbank::test;

namespace {

class PdfDir : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "testbank-pdf-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(tmpl.data()));
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::filesystem::path dir_;
};

using Page = std::vector<std::string>;

// Prints the pages through the channel, a page end after each.
void print_pages(PrinterChannel& printer, const std::vector<Page>& pages) {
  for (const Page& page : pages) {
    for (const std::string& line : page) printer.printer_line({line});
    printer.end_page();
  }
}

// A closed page of `length` lines: a numbered question, the footer.
Page page_of(int length, const std::string& question, int number) {
  Page page(length);
  page[3] = " " + std::to_string(number) + " .  " + question;
  page[length - 3] = "                   QUESTIONS  -  PAGE # " + std::to_string(number) +
                     " OF TEST - TITLE";
  return page;
}

struct PaperCase {
  const char* name;
  const char* size_line;  // as pdfinfo shows it
};

class PdfPaper : public PdfDir, public ::testing::WithParamInterface<PaperCase> {};

TEST_P(PdfPaper, EachPrintedPageIsOnePdfPageWithItsLinesInPlace) {
  PaperSize paper = *paper_by_name(GetParam().name);
  std::vector<Page> pages = {
      page_of(66, "Which of these is a \x82l\x82ment? \xC9\xCD\xCD\xBB \xBA\xB0\xB1\xB2\xBA \xC8\xCD\xCD\xBC", 1),
      page_of(66, "Na\x8Bve Gr\x81\xE1" "e, se\xA4or, \xE0\xE1\xE2\xE3\xE4 \xF1\xFB\xFD 100\xF8 \xAB\xBB \x9B\x9C\x9D", 2),
      page_of(66, std::string(72, '='), 3)};
  pages[2][10] = std::string(80, 'X');  // an 80-column line
  pages[2][20] = "  \xDA\xC4\xC2\xC4\xBF  \xB3 \xB3 \xB3  \xC0\xC4\xC1\xC4\xD9  indented and boxed";
  std::string pdf = path("test.pdf");
  {
    PrinterChannel printer(make_printer_port("pdf:" + pdf, dir_, GetParam().name));
    print_pages(printer, pages);
    printer.close();
  }
  EXPECT_EQ(page_count(pdf), 3);
  EXPECT_NE(run("pdfinfo '" + pdf + "'").find(GetParam().size_line), std::string::npos);
  // The 80-column line brought the channel's empty line after it: that
  // page has 67 lines.
  pages[2].insert(pages[2].begin() + 11, "");
  std::vector<Page> text = text_on_grid(pdf, paper, {66, 66, 67});
  ASSERT_EQ(text.size(), 3u);
  for (std::size_t p = 0; p < 3; ++p) {
    pages[p].resize(text[p].size());
    EXPECT_EQ(text[p], as_utf8(pages[p])) << "page " << p + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(BothSizes, PdfPaper,
                         ::testing::Values(PaperCase{"a4", "595.276 x 841.89 pts (A4)"},
                                           PaperCase{"letter", "612 x 792 pts (letter)"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Every character a question can hold prints as its own glyph, control
// codes included, and comes back from the PDF's text.
TEST_F(PdfDir, EveryCharacterPrintsAsItsGlyph) {
  Page page(66);
  // 0xFF, the no-break space, draws nothing, like the space.
  for (int b = 1; b < 255; ++b) page[b / 32] += static_cast<char>(b);
  std::string pdf = path("glyphs.pdf");
  {
    PrinterChannel printer(make_printer_port(pdf, dir_, "a4"));
    print_pages(printer, {page});
  }
  std::vector<Page> text = text_on_grid(pdf, paper_a4(), {66});
  ASSERT_EQ(text.size(), 1u);
  Page expected = as_utf8(page);
  for (int row = 0; row < 8; ++row) EXPECT_EQ(text[0][row], expected[row]) << "row " << row;
}

// pdffonts: the one font, DejaVu Sans Mono, embedded as a subset with its
// Unicode map.
TEST_F(PdfDir, TheFontIsEmbeddedAsSubsetsOfDejaVuSansMono) {
  for (const auto& [name, line] : {std::pair{"ascii.pdf", std::string("Plain text only")},
                                   {"boxes.pdf", std::string("Boxes \xC9\xCD\xBB and caf\x82")}}) {
    std::string pdf = path(name);
    {
      PrinterChannel printer(make_printer_port(pdf, dir_, "a4"));
      printer.printer_line({line});
    }
    std::istringstream fonts(run("pdffonts '" + pdf + "'"));
    std::string row;
    std::getline(fonts, row);
    std::getline(fonts, row);
    int count = 0;
    std::regex subset(R"(^[A-Z]{6}\+DejaVuSansMono\s.*\byes\s+yes\s+yes\s)");
    while (std::getline(fonts, row)) {
      ++count;
      EXPECT_TRUE(std::regex_search(row, subset)) << name << ": " << row;
    }
    EXPECT_EQ(count, 1) << name;
  }
}

// The file appears whole at the job's close, or not at all: a write that
// fails (the file size limit standing in for a full disk) is a printer
// fault that leaves the earlier file as it was and no partial file beside
// it; the close done again sends the job whole once more, and it is written.
TEST_F(PdfDir, AFailedWriteLeavesNoHalfFileAndTheRetryWritesTheJob) {
  std::string pdf = path("test.pdf");
  std::ofstream(pdf) << "the earlier test";
  PrinterChannel printer(make_printer_port("pdf:" + pdf, dir_, "a4"));
  print_pages(printer, {page_of(66, "What is 6 x 7?", 1), page_of(66, "And 7 x 8?", 2)});

  std::string failure;
  try {
    FileSizeLimit small(1000);
    printer.close();
  } catch (const RuntimeFailure& f) {
    failure = f.report();
  }
  EXPECT_EQ(failure, "Device I/O error in close_printer");
  EXPECT_EQ(files(), std::vector<std::string>{"test.pdf"});
  std::ifstream in(pdf);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the earlier test");

  printer.close();
  EXPECT_EQ(page_count(pdf), 2);
  std::string text = run("pdftotext '" + pdf + "' -");
  EXPECT_NE(text.find("What is 6 x 7?"), std::string::npos);
  EXPECT_NE(text.find("And 7 x 8?"), std::string::npos);
}

// The pages go to a scratch file beside the named one as they are closed
// (a few at a time). A write that fails (the file size limit standing in
// for a full disk) is a printer fault that leaves no file at all; the page
// end done again goes on with the job, which comes out whole, each page
// once, in order.
TEST_F(PdfDir, APageThatCannotBeWrittenIsWrittenWhenItsPageEndIsDoneAgain) {
  PrinterChannel printer(make_printer_port(path("test.pdf"), dir_, "a4"));
  int pages = 0;
  auto next_page = [&] {
    ++pages;
    Page page = page_of(66, "Question " + std::to_string(pages), pages);
    for (const std::string& line : page) printer.printer_line({line});
  };
  while (files().empty() && pages < 2000) {
    next_page();
    printer.end_page();
  }
  const std::vector<std::string> scratch = files();
  ASSERT_EQ(scratch.size(), 1u);
  EXPECT_EQ(scratch[0].rfind(".test.pdf.", 0), 0u) << scratch[0];

  std::string failure;
  {
    FileSizeLimit small(std::filesystem::file_size(dir_ / scratch[0]));
    while (failure.empty() && pages < 4000) {
      next_page();
      try {
        printer.end_page();
      } catch (const RuntimeFailure& f) {
        failure = f.report();
      }
    }
  }
  EXPECT_EQ(failure, "Device I/O error in close_printer");
  EXPECT_EQ(files(), std::vector<std::string>{});

  printer.end_page();
  next_page();
  printer.end_page();
  printer.close();
  EXPECT_EQ(files(), std::vector<std::string>{"test.pdf"});
  std::vector<Page> text = text_on_grid(path("test.pdf"), paper_a4(), std::vector<int>(pages, 66));
  ASSERT_EQ(text.size(), static_cast<size_t>(pages));
  for (int n = 1; n <= pages; ++n)
    EXPECT_EQ(text[n - 1][3], " " + std::to_string(n) + " .  Question " + std::to_string(n));
}

// One document per job: the first job of a run is the named file; a later
// job in the same run goes beside it, so no test printed earlier is lost.
// The title is the test title.
TEST_F(PdfDir, EachJobIsItsOwnDocument) {
  PrinterChannel printer(make_printer_port(path("test.pdf"), dir_, "letter"));
  printer.set_job_title("Gr\x81\xE1" "e");
  print_pages(printer, {page_of(66, "First", 1)});
  printer.close();
  printer.set_job_title("Second");
  print_pages(printer, {page_of(60, "Second", 1), page_of(60, "Second", 2)});
  printer.printer_line({"left open"});
  printer.close();
  EXPECT_EQ(files(), (std::vector<std::string>{"test-2.pdf", "test.pdf"}));
  EXPECT_EQ(page_count(path("test.pdf")), 1);
  EXPECT_EQ(page_count(path("test-2.pdf")), 3);
  std::string info = run("pdfinfo " + path("test.pdf"));
  EXPECT_TRUE(std::regex_search(info, std::regex("Title: +Grüße\n"))) << info;
  std::vector<Page> text = text_on_grid(path("test-2.pdf"), paper_letter(), {60, 60, 60});
  ASSERT_EQ(text.size(), 3u);
  EXPECT_EQ(text[1][57], "                   QUESTIONS  -  PAGE # 2 OF TEST - TITLE");
  EXPECT_EQ(text[2][0], "left open");
}

}  // namespace

namespace {

// How many line places each sheet has, and how the lines fall on sheets.
TEST(PdfSheets, ClosedPagesKeepTheirLinesAndOpenOnesGoOnOverFurtherSheets) {
  auto page = [](int lines, bool ended) { return PrintedPage{std::vector<std::string_view>(lines), ended}; };
  struct Case {
    const char* what;
    std::vector<PrintedPage> pages;
    std::vector<std::pair<int, int>> sheets;  // lines, grid
  } cases[] = {
      {"pages of 66", {page(66, true), page(66, true)}, {{66, 66}, {66, 66}}},
      {"pages of 60", {page(60, true)}, {{60, 60}}},
      {"a page lengthened by 80-column lines", {page(68, true), page(66, true)}, {{68, 68}, {66, 66}}},
      {"a short page takes the grid before it", {page(60, true), page(12, true)}, {{60, 60}, {12, 60}}},
      {"a short first page", {page(12, true)}, {{12, 66}}},
      {"an open last page", {page(60, true), page(20, false)}, {{60, 60}, {20, 60}}},
      {"an open page longer than a sheet", {page(150, false)}, {{66, 66}, {66, 66}, {18, 66}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, int>> got;
    for (const PdfSheet& s : pdf_sheets(c.pages)) got.emplace_back(static_cast<int>(s.lines.size()), s.grid);
    EXPECT_EQ(got, c.sheets) << c.what;
  }
}

}  // namespace

namespace {

// --paper names a4 or letter in either case; without it the system's
// default counts when it is one of them, else A4.
TEST(PaperSizes, NamedOrTheSystemDefaultElseA4) {
  EXPECT_EQ(paper_by_name("A4")->width, paper_a4().width);
  EXPECT_EQ(paper_by_name("Letter")->height, 792);
  EXPECT_FALSE(paper_by_name("legal"));
  EXPECT_FALSE(paper_by_name(""));
  const char* old = std::getenv("PAPERSIZE");
  std::string saved = old ? old : "";
  for (auto [env, expected] : {std::pair{"letter", "letter"}, {"a4", "a4"}, {"legal", "a4"}}) {
    ::setenv("PAPERSIZE", env, 1);
    EXPECT_EQ(system_paper_size().name, expected) << env;
  }
  if (old) ::setenv("PAPERSIZE", saved.c_str(), 1); else ::unsetenv("PAPERSIZE");
}

}  // namespace
