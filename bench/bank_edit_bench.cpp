// Deleting record 1 of 9,999 questions: the whole file moves up one record,
// with the old bytes journaled first, against one sequential read and one
// write of the same file, synced, as the floor.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cli/bank_edit.h"
#include "cli/bank_plans.h"
#include "store/question_record.h"

namespace {

constexpr int kBankSize = 9999;

std::string bank_bytes() {
  std::string bytes;
  for (int n = 1; n <= kBankSize; ++n) {
    testbank::QuestionRecord q;
    q.database_name = "BENCH";
    q.question_type = "1";
    q.line1 = "QUESTION " + std::to_string(n);
    q.answer = "T";
    const testbank::RecordBytes r = testbank::encode_record(q);
    bytes.append(r.data(), r.size());
  }
  return bytes;
}

// A working directory of its own, the bank written afresh before each run.
struct BenchDir {
  BenchDir() : bytes(bank_bytes()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "edit-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    dir = tmpl;
  }
  ~BenchDir() { std::filesystem::remove_all(dir); }
  void fresh_bank() const { std::ofstream(dir / "TESTS.REC", std::ios::binary | std::ios::trunc) << bytes; }
  std::filesystem::path dir;
  std::string bytes;
};

void BM_DeleteRecord1Of9999(benchmark::State& state) {
  BenchDir bank;
  const auto back = std::filesystem::current_path();
  std::filesystem::current_path(bank.dir);
  for (auto _ : state) {
    state.PauseTiming();
    bank.fresh_bank();
    state.ResumeTiming();
    testbank::change_bank([](std::string_view b) { return testbank::bank_without(b, {1}); });
  }
  std::filesystem::current_path(back);
}
BENCHMARK(BM_DeleteRecord1Of9999)->Unit(benchmark::kMillisecond);

// The floor: the file read once from the start and written once over itself,
// synced.
void BM_DeleteRecord1Of9999_Reference_ReadAndWriteTheFile(benchmark::State& state) {
  BenchDir bank;
  const auto rec = bank.dir / "TESTS.REC";
  std::string buf(bank.bytes.size(), '\0');
  for (auto _ : state) {
    state.PauseTiming();
    bank.fresh_bank();
    state.ResumeTiming();
    int fd = ::open(rec.c_str(), O_RDWR | O_CLOEXEC);
    std::size_t got = 0;
    for (ssize_t n; got < buf.size() && (n = ::read(fd, buf.data() + got, buf.size() - got)) > 0;)
      got += static_cast<std::size_t>(n);
    if (::pwrite(fd, buf.data() + testbank::kRecordSize, got - testbank::kRecordSize, 0) < 0 ||
        ::ftruncate(fd, static_cast<off_t>(got - testbank::kRecordSize)) < 0 || ::fdatasync(fd) < 0)
      state.SkipWithError("the write failed");
    ::close(fd);
  }
}
BENCHMARK(BM_DeleteRecord1Of9999_Reference_ReadAndWriteTheFile)->Unit(benchmark::kMillisecond);

}  // namespace
