// Storing on a nearly full bank: the free-record search, a whole store (open,
// lock, search, write, sync), and a plain sequential read of the same file
// as the floor the search can be measured against.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "store/question_file.h"

namespace {

constexpr int kBankSize = 9998;

testbank::QuestionRecord question(std::string name, std::string line1) {
  testbank::QuestionRecord q;
  q.database_name = std::move(name);
  q.question_type = std::string(1, '2');
  q.line1 = std::move(line1);
  return q;
}

// A working directory holding a bank of 9,998 questions, made once and
// removed when the benchmarks end.
struct Bank {
  Bank() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "store-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    dir = tmpl;
    const testbank::QuestionRecord q = question("BENCH", "A question of the bench bank");
    testbank::RecordBytes r = testbank::encode_record(q);
    std::string bytes;
    for (int n = 1; n <= kBankSize; ++n) bytes.append(r.data(), r.size());
    std::ofstream(dir / "TESTS.REC", std::ios::binary) << bytes;
  }
  ~Bank() { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

const std::filesystem::path& bank_dir() {
  static const Bank bank;
  return bank.dir;
}

void BM_FindFreeRecord(benchmark::State& state) {
  testbank::QuestionFile f(bank_dir());
  f.open_question_file();
  for (auto _ : state) benchmark::DoNotOptimize(f.find_free_record());
}
BENCHMARK(BM_FindFreeRecord)->Unit(benchmark::kMicrosecond);

// The search as one read per record, for comparison with the block reads.
void BM_FindFreeRecordOneByOne(benchmark::State& state) {
  testbank::QuestionFile f(bank_dir());
  f.open_question_file();
  for (auto _ : state) {
    int n = 1;
    for (f.read_question(n); !f.is_empty_record(); f.read_question(++n)) {
    }
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_FindFreeRecordOneByOne)->Unit(benchmark::kMicrosecond);

// close, open, lock, search, write record 9,999 and sync it; the record is
// taken off again outside the timing so every store sees the same bank.
void BM_StoreNewQuestion(benchmark::State& state) {
  testbank::QuestionFile f(bank_dir());
  const testbank::QuestionRecord q = question("NEW", "A new question");
  const auto rec = bank_dir() / "TESTS.REC";
  for (auto _ : state) {
    f.close_all_files();
    f.open_question_file();
    benchmark::DoNotOptimize(f.store_new_question(q));
    state.PauseTiming();
    std::filesystem::resize_file(rec, static_cast<std::uintmax_t>(kBankSize) * testbank::kRecordSize);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StoreNewQuestion)->Unit(benchmark::kMicrosecond);

// The reference for the store above: what it cannot do without, one read of
// the bank, one record written at its end and that record synced.
void BM_StoreNewQuestion_Reference_ReadBankWriteRecordSync(benchmark::State& state) {
  const auto rec = bank_dir() / "TESTS.REC";
  const testbank::RecordBytes r = testbank::encode_record(question("NEW", "A new question"));
  std::vector<char> buf(1 << 16);
  for (auto _ : state) {
    int fd = ::open(rec.c_str(), O_RDWR | O_CLOEXEC);
    size_t total = 0;
    for (ssize_t n; (n = ::read(fd, buf.data(), buf.size())) > 0;) total += static_cast<size_t>(n);
    benchmark::DoNotOptimize(total);
    if (::pwrite(fd, r.data(), r.size(), static_cast<off_t>(kBankSize) * testbank::kRecordSize) < 0 ||
        ::fdatasync(fd) < 0)
      state.SkipWithError("the write failed");
    ::close(fd);
    state.PauseTiming();
    std::filesystem::resize_file(rec, static_cast<std::uintmax_t>(kBankSize) * testbank::kRecordSize);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StoreNewQuestion_Reference_ReadBankWriteRecordSync)->Unit(benchmark::kMicrosecond);

void BM_SequentialReadOfTheBank(benchmark::State& state) {
  const auto rec = bank_dir() / "TESTS.REC";
  std::vector<char> buf(1 << 16);
  for (auto _ : state) {
    int fd = ::open(rec.c_str(), O_RDONLY);
    size_t total = 0;
    for (ssize_t n; (n = ::read(fd, buf.data(), buf.size())) > 0;) total += static_cast<size_t>(n);
    ::close(fd);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBankSize) * testbank::kRecordSize);
}
BENCHMARK(BM_SequentialReadOfTheBank)->Unit(benchmark::kMicrosecond);

}  // namespace
