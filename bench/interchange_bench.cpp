// Export and import of a whole bank of 9,999 questions (a third of each kind,
// every one with a data line): writing GIFT and Moodle XML, reading them back
// into records, and the one locked, synced store of them all.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "interchange/gift_reader.h"
#include "interchange/gift_writer.h"
#include "interchange/import_plan.h"
#include "interchange/moodle_xml_reader.h"
#include "interchange/moodle_xml_writer.h"
#include "store/question_file.h"

namespace {

using namespace testbank;

constexpr int kBankSize = 9999;

const std::vector<NumberedRecord>& bank() {
  static const std::vector<NumberedRecord> records = [] {
    std::vector<NumberedRecord> r;
    for (int n = 1; n <= kBankSize; ++n) {
      QuestionRecord q;
      q.database_name = "UNIT" + std::to_string(n % 12);
      q.data_line = "Read the passage on page " + std::to_string(n) + " first.";
      q.line1 = "Question " + std::to_string(n) + ": which of these is right, and why?";
      q.line2 = "Think about it  twice.";
      switch (n % 3) {
        case 0: q.question_type = "1"; q.answer = "T"; break;
        case 1: q.question_type = "2"; q.choice_a = "one"; q.choice_b = "two {2}"; q.choice_c = "three"; q.answer = "B"; break;
        default: q.question_type = "3"; q.blank1 = "answer"; break;
      }
      r.push_back({n, decode_record(encode_record(q))});
    }
    return r;
  }();
  return records;
}

void BM_ExportGift(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<SkippedQuestion> skipped;
    benchmark::DoNotOptimize(write_gift(bank(), skipped));
  }
}
BENCHMARK(BM_ExportGift)->Unit(benchmark::kMillisecond);

void BM_ExportMoodleXml(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<SkippedQuestion> skipped;
    benchmark::DoNotOptimize(write_moodle_xml(bank(), skipped));
  }
}
BENCHMARK(BM_ExportMoodleXml)->Unit(benchmark::kMillisecond);

void BM_ImportGift(benchmark::State& state) {
  std::vector<SkippedQuestion> skipped;
  const std::string file = write_gift(bank(), skipped);
  for (auto _ : state) benchmark::DoNotOptimize(plan_import(read_gift(file), std::nullopt));
}
BENCHMARK(BM_ImportGift)->Unit(benchmark::kMillisecond);

void BM_ImportMoodleXml(benchmark::State& state) {
  std::vector<SkippedQuestion> skipped;
  const std::string file = write_moodle_xml(bank(), skipped);
  for (auto _ : state) benchmark::DoNotOptimize(plan_import(read_moodle_xml(file), std::nullopt));
}
BENCHMARK(BM_ImportMoodleXml)->Unit(benchmark::kMillisecond);

// All 9,999 into an empty bank in one step, synced once.
void BM_StoreImportedQuestions(benchmark::State& state) {
  std::vector<QuestionRecord> records;
  for (const auto& r : bank()) records.push_back(r.record);
  std::string tmpl = (std::filesystem::temp_directory_path() / "import-bench-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) std::abort();
  const std::filesystem::path dir = tmpl;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(dir / "TESTS.REC");
    QuestionFile f(dir);
    f.open_question_file();
    state.ResumeTiming();
    benchmark::DoNotOptimize(f.store_new_questions(records, std::chrono::seconds(5)));
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreImportedQuestions)->Unit(benchmark::kMillisecond);

}  // namespace
