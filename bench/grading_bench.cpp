// Marking a year group: 1,000 pupils on 100 questions (tf, mc and two-blank
// fill-ins in turn) in four versions, from the CSV texts to the scores and
// the item table; the report as PDF; and, for reference, libcsv reading the
// responses alone.
#include <benchmark/benchmark.h>

#include <random>

#include "printer/paper_size.h"
#include "grading/grade_report.h"
#include "grading/report_pdf.h"

namespace {

using namespace testbank;

constexpr int kPupils = 1000;
constexpr int kQuestions = 100;
constexpr const char* kVersions = "ABCD";

struct ClassTexts {
  std::string key, responses;
};

const ClassTexts& class_texts() {
  static const ClassTexts texts = [] {
    std::mt19937 rng(5);
    ClassTexts t;
    t.key = "version,position,section,number,record,kind,answer,choice_order\r\n";
    std::vector<std::vector<int>> order(4);
    for (int v = 0; v < 4; ++v) {
      for (int q = 1; q <= kQuestions; ++q) order[v].push_back(q);
      std::shuffle(order[v].begin(), order[v].end(), rng);
      for (int p = 0; p < kQuestions; ++p) {
        int r = order[v][p];
        std::string row = std::string(1, kVersions[v]) + "," + std::to_string(p + 1) + ",1," + std::to_string(p + 1) +
                          "," + std::to_string(r) + ",";
        row += r % 3 == 0 ? "tf,T," : r % 3 == 1 ? "mc,B,CAB" : "fill,Paris | London,";
        t.key += row + "\r\n";
      }
    }
    t.responses = "student,version";
    for (int p = 1; p <= kQuestions; ++p) t.responses += "," + std::to_string(p);
    t.responses += "\r\n";
    const char* answers[3][3] = {{"T", "F", ""}, {"C", "A", "b"}, {"paris | london", "Paris|x", ""}};
    for (int s = 0; s < kPupils; ++s) {
      t.responses += "Pupil " + std::to_string(s) + "," + kVersions[s % 4];
      for (int p = 0; p < kQuestions; ++p) t.responses += std::string(",") + answers[order[s % 4][p] % 3][rng() % 3];
      t.responses += "\r\n";
    }
    return t;
  }();
  return texts;
}

GradeReport graded() {
  std::vector<LineFault> faults;
  auto key = read_answer_key(read_csv_rows(class_texts().key), faults);
  LineFault header{};
  auto marked = mark_class(*key, read_csv_rows(class_texts().responses), header);
  return grade(std::move(*key), std::move(*marked), std::vector<std::string>(kQuestions, "Question"));
}

void BM_Grade1000Pupils100Questions(benchmark::State& state) {
  for (auto _ : state) {
    GradeReport r = graded();
    benchmark::DoNotOptimize(summary_text(r));
    benchmark::DoNotOptimize(scores_csv(r));
    benchmark::DoNotOptimize(items_csv(r));
  }
}
BENCHMARK(BM_Grade1000Pupils100Questions)->Unit(benchmark::kMillisecond);

void BM_GradeReportPdf1000Pupils100Questions(benchmark::State& state) {
  GradeReport r = graded();
  for (auto _ : state) benchmark::DoNotOptimize(render_grade_report(r, paper_a4(), "class.csv"));
}
BENCHMARK(BM_GradeReportPdf1000Pupils100Questions)->Unit(benchmark::kMillisecond);

void BM_ReadResponsesCsvAlone(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(read_csv_rows(class_texts().responses));
}
BENCHMARK(BM_ReadResponsesCsvAlone)->Unit(benchmark::kMillisecond);

}  // namespace
