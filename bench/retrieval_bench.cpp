// The retrieval scan on a bank of 10,000 questions: a move to the next
// question of a name that is 9,000 records away, and a walk with the next
// key through every question of an all-records retrieval.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "console/keys.h"
#include "retrieval/retrieval_ops.h"
#include "session/app.h"

namespace {

using namespace testbank;

constexpr int kBankSize = 10000;
constexpr int kFarMatch = 9001;  // the second question of the name "A"

// A console that shows nothing and never has a key.
class NullDevice : public ConsoleDevice {
 public:
  void present(const Screen&) override {}
  std::optional<std::string> read_key(Millis) override { return std::nullopt; }
  void bell() override {}
  void tone(int, int) override {}
  Millis now() override { return now_; }
  void sleep_until(Millis when) override { now_ = when; }

 private:
  Millis now_{0};
};

class BenchBank {
 public:
  // The bank's directory is the working directory while it lives: the
  // program shows the images of its working directory (".").
  BenchBank() : dir_(make_dir()), console_(device_) {
    write_bank();
    std::vector<unsigned char> image = make_image_bytes(Screen{});
    std::ofstream(dir_ / "DISPLAY.001", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    std::filesystem::current_path(dir_);
    app_ = std::make_unique<App>(console_, ImageLibrary("."), dir_, make_printer_port("", dir_));
    app_->files.open_question_file();
  }
  ~BenchBank() {
    app_.reset();
    std::filesystem::current_path(was_in_);
    std::filesystem::remove_all(dir_);
  }
  App& app() { return *app_; }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  static std::filesystem::path make_dir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "testbank-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    return tmpl;
  }
  static QuestionRecord question_at(int n) {
    QuestionRecord q;
    q.database_name.assign(1, (n == 1 || n == kFarMatch) ? 'A' : 'B');
    q.question_type.assign(1, '1');
    q.line1 = std::to_string(n);
    return q;
  }
  // Records 1 and 9001 are of the name "A", all others of "B".
  void write_bank() {
    std::ofstream out(dir_ / "TESTS.REC", std::ios::binary);
    for (int n = 1; n <= kBankSize; ++n) {
      RecordBytes bytes = encode_record(question_at(n));
      out.write(bytes.data(), bytes.size());
    }
  }

  std::filesystem::path was_in_ = std::filesystem::current_path();
  std::filesystem::path dir_;
  NullDevice device_;
  TextConsole console_;
  std::unique_ptr<App> app_;
};

// Right arrow on record 1 of "A": the scan reads 9,000 records to record 9001.
void BM_NextQuestion9000RecordsAway(benchmark::State& state) {
  BenchBank bank;
  SessionState& st = bank.app().state;
  for (auto _ : state) {
    st.retrieval.search_key = "A         ";
    st.retrieval.all_records = false;
    st.retrieval.saved_record_number = 1;
    st.record_counter = 1;
    take_display_key(st, key::right);
    st.retrieval.record_number = 2;  // the display key has added 1
    Next next = scan_resume(bank.app());
    if (st.retrieval.saved_record_number != kFarMatch || next.op != Op::display_commands)
      state.SkipWithError("the move did not reach record 9001");
  }
  state.counters["records_read"] = kFarMatch - 1;
}
BENCHMARK(BM_NextQuestion9000RecordsAway)->Unit(benchmark::kMicrosecond);

// The reference for the move above: one sequential read of the whole bank
// (10,000 records, 3.5 MB) in 64 KiB reads, from the same file.
void BM_NextQuestion9000RecordsAway_Reference_SequentialReadOfBank(benchmark::State& state) {
  BenchBank bank;
  const auto rec = bank.dir() / "TESTS.REC";
  std::vector<char> buf(1 << 16);
  for (auto _ : state) {
    int fd = ::open(rec.c_str(), O_RDONLY | O_CLOEXEC);
    size_t total = 0;
    for (ssize_t n; (n = ::read(fd, buf.data(), buf.size())) > 0;) total += static_cast<size_t>(n);
    ::close(fd);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_NextQuestion9000RecordsAway_Reference_SequentialReadOfBank)->Unit(benchmark::kMicrosecond);

// "?" and then the next key 10,000 times: every question shown once, and the
// last move beeps at the end of the file and shows the last question again.
void BM_AllRecordsWalk(benchmark::State& state) {
  BenchBank bank;
  SessionState& st = bank.app().state;
  for (auto _ : state) {
    st.retrieval.search_key = "?         ";
    st.retrieval.all_records = false;
    st.retrieval.saved_record_number = 0;
    st.record_counter = 0;
    set_mode(st, Mode::none);
    st.retrieval.record_number = 1;
    scan_top(bank.app());
    for (int i = 0; i < kBankSize; ++i) {
      take_display_key(st, key::right);
      st.retrieval.record_number += 1;
      scan_resume(bank.app());
    }
    if (st.retrieval.saved_record_number != kBankSize || st.record_counter != kBankSize)
      state.SkipWithError("the walk did not end on the last question");
  }
  state.counters["questions_shown"] = kBankSize;
}
BENCHMARK(BM_AllRecordsWalk)->Unit(benchmark::kMillisecond);

}  // namespace
