// PDF pages: a test of 10,000 questions (pages of 66 lines, each with its
// answer sheet) made into one PDF, in memory and as the PDF destination
// writes it (the file beside the target, renamed into place).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "printer/paged/pdf_render.h"
#include "printer/printer_channel.h"

using namespace testbank;

namespace {

constexpr int kQuestions = 10000;
constexpr int kPerPage = 17;  // true-and-false questions of two lines

// The printed lines of the test, page by page: each question page is
// followed by its answer sheet, as the page end prints them.
std::vector<std::vector<std::string>> test_pages() {
  std::vector<std::vector<std::string>> pages;
  for (int first = 1, page = 1; first <= kQuestions; first += kPerPage, ++page) {
    std::vector<std::string> questions(66), answers(66);
    questions[0] = "                          TRUE AND FALSE QUESTIONS !";
    answers[0] = "                          TRUE AND FALSE ANSWERS !";
    for (int n = first, row = 3; n < first + kPerPage && n <= kQuestions; ++n, row += 3) {
      questions[row] = " " + std::to_string(n) + " __ QUESTION NUMBER " + std::to_string(n) +
                       " OF THE BENCH NAME, \xC9\xCD\xBB caf\x82 na\x8Bve";
      questions[row + 1] = "      ITS SECOND LINE";
      answers[row] = " " + std::to_string(n) + " T";
    }
    questions[63] = "                   QUESTIONS  -  PAGE # " + std::to_string(page) + " OF TEST - BENCH";
    answers[63] = "             ANSWERS FOR PAGE # " + std::to_string(page) + " OF TEST - BENCH";
    pages.push_back(std::move(questions));
    pages.push_back(std::move(answers));
  }
  return pages;
}

// The test as the PDF port collects it (its pages point into it).
const PageCollector& printed_job() {
  static const PageCollector job = [] {
    PageCollector collected;
    for (const auto& page : test_pages()) {
      for (const std::string& line : page) collected.add(line + "\r\n");
      collected.end_page();
    }
    return collected;
  }();
  return job;
}

void BM_PdfOf10000Questions(benchmark::State& state) {
  std::vector<PrintedPage> pages = printed_job().pages();
  std::size_t size = 0;
  for (auto _ : state) {
    std::string pdf = render_pdf(pages, paper_a4(), "BENCH");
    size = pdf.size();
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["pages"] = static_cast<double>(pages.size());
  state.counters["pdf_bytes"] = static_cast<double>(size);
  state.counters["pages_per_s"] =
      benchmark::Counter(static_cast<double>(pages.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PdfOf10000Questions)->Unit(benchmark::kMillisecond);

// Through the printer channel and the PDF destination, as the program prints.
void BM_PdfDestinationOf10000Questions(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "testbank-pdf-bench-XXXXXX").string();
  if (!::mkdtemp(dir.data())) {
    state.SkipWithError("no temporary directory");
    return;
  }
  auto pages = test_pages();
  for (auto _ : state) {
    PrinterChannel printer(make_printer_port("pdf:" + dir + "/bench.pdf", dir, "a4"));
    for (const auto& page : pages) {
      for (const std::string& line : page) printer.printer_line({line});
      printer.end_page();
    }
    printer.close();
    std::filesystem::remove(dir + "/bench.pdf");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PdfDestinationOf10000Questions)->Unit(benchmark::kMillisecond);

}  // namespace
