// Test printing: print all of a 10,000-question name to a null printer (the
// printing alone, and through the retrieval scan and display as the program
// runs it) and to a file, against writing the same bytes; and one page with
// an extra copy and its answer sheet.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "printer/printer_channel.h"
#include "cli/batch_print.h"
#include "printing/printing_ops.h"
#include "session/app.h"
#include "app/dispatcher.h"

using namespace testbank;

namespace {

// A console nobody looks at: every poll finds the next key of a cycle.
class PromptAnswers : public ConsoleDevice {
 public:
  explicit PromptAnswers(std::vector<std::string> keys) : keys_(std::move(keys)) {}
  void present(const Screen&) override {}
  std::optional<std::string> read_key(Millis timeout) override {
    if (timeout == Millis{0} || timeout > Millis{50}) {  // typeahead checks and pauses
      now_ += timeout;
      return std::nullopt;
    }
    return keys_[next_++ % keys_.size()];
  }
  void bell() override {}
  void tone(int, int) override {}
  Millis now() override { return now_; }
  void sleep_until(Millis when) override { now_ = std::max(now_, when); }

 private:
  std::vector<std::string> keys_;
  std::size_t next_ = 0;
  Millis now_{0};
};

// Counts the bytes and the writes (one per printed line) and throws them away.
class CountingPort : public PrinterPort {
 public:
  explicit CountingPort(long& bytes, long& lines) : bytes_(bytes), lines_(lines) {}
  void open() override {}
  void write(std::string_view b) override {
    bytes_ += static_cast<long>(b.size());
    ++lines_;
  }
  void close() override {}

 private:
  long& bytes_;
  long& lines_;
};

// The same, standing for a spooler: the channel keeps each job's bytes
// until the job is closed, so that a failed job can be sent again whole.
class WholeJobPort : public CountingPort {
 public:
  WholeJobPort(long& bytes, long& lines, bool whole) : CountingPort(bytes, lines), whole_(whole) {}
  bool whole_jobs() const override { return whole_; }

 private:
  bool whole_;
};

std::string fit(const std::string& text, int width) { return fit_width(text, width); }

// Blocks of ten questions of each kind in turn, every field in use.
QuestionRecord question(int n) {
  QuestionRecord q;
  q.database_name = fit("BENCH", 10);
  q.question_type = std::to_string(1 + (n / 10) % 3);
  q.data_line = fit("CHAPTER " + std::to_string(n / 30), 72);
  q.line1 = fit("QUESTION NUMBER " + std::to_string(n) + " OF THE BENCH NAME, LONG ENOUGH", 72);
  q.line2 = fit("ITS SECOND LINE", 72);
  q.choice_a = fit("FIRST CHOICE", 20);
  q.choice_b = fit("SECOND CHOICE", 20);
  q.choice_c = fit("THIRD CHOICE", 20);
  q.answer = fit("B", 4);
  q.blank1 = fit("ONE", 20);
  q.blank2 = fit("TWO", 20);
  q.blank3 = fit("THREE", 20);
  return q;
}

void start_test(App& app, Mode mode) {
  app.state = SessionState{};
  app.state.test.page_length = 54;
  app.state.test.test_title = "BENCH";
  set_mode(app.state, mode);
}

// Print all, with the scan standing on records[record_number - 1].
void print_all(App& app, const std::vector<QuestionRecord>& records) {
  start_test(app, Mode::print_all);
  app.state.retrieval.record_number = 1;
  while (app.state.retrieval.record_number <= static_cast<int>(records.size())) {
    app.state.question = records[app.state.retrieval.record_number - 1];
    print_question(app);
  }
}

void BM_PrintAll10000ToNullPrinter(benchmark::State& state) {
  std::vector<QuestionRecord> records;
  for (int n = 0; n < 10000; ++n) records.push_back(question(n));
  PromptAnswers device({"N"});  // no copies, no answer sheets
  TextConsole console(device);
  App app(console, ImageLibrary(), ".", make_printer_port("/dev/null"));
  for (auto _ : state) print_all(app, records);
  // The same run once more, counting lines and pages.
  long bytes = 0, lines = 0;
  App counted(console, ImageLibrary(), ".", std::make_unique<CountingPort>(bytes, lines));
  print_all(counted, records);
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["pages"] = counted.state.page.page_number;
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines) * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrintAll10000ToNullPrinter)->Unit(benchmark::kMillisecond);

// The cost of keeping the job for a resend: one job of 10,000 questions,
// closed at the end of each run; argument 1 keeps the job, 0 does not.
void BM_PrintAll10000AsOneJob(benchmark::State& state) {
  std::vector<QuestionRecord> records;
  for (int n = 0; n < 10000; ++n) records.push_back(question(n));
  PromptAnswers device({"N"});
  TextConsole console(device);
  long bytes = 0, lines = 0;
  App app(console, ImageLibrary(), ".", std::make_unique<WholeJobPort>(bytes, lines, state.range(0) == 1));
  for (auto _ : state) {
    print_all(app, records);
    app.printer.close();
  }
  state.counters["job_bytes"] = static_cast<double>(bytes) / state.iterations();
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrintAll10000AsOneJob)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// TESTS.REC holding the 10,000 questions and a DISPLAY.001, in a
// directory of their own, which is the working directory while it lives
// (the program shows the images of its working directory, ".").
class BankDir {
 public:
  explicit BankDir(const std::vector<QuestionRecord>& records) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "testbank-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
    std::ofstream bank(path_ / "TESTS.REC", std::ios::binary);
    for (const QuestionRecord& q : records) {
      RecordBytes bytes = encode_record(q);
      bank.write(bytes.data(), bytes.size());
    }
    std::vector<unsigned char> image = make_image_bytes(Screen{});
    std::ofstream(path_ / "DISPLAY.001", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    std::filesystem::current_path(path_);
  }
  ~BankDir() {
    std::filesystem::current_path(was_in_);
    std::filesystem::remove_all(path_);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path was_in_ = std::filesystem::current_path();
  std::filesystem::path path_;
};

// Key A on the display screen: the scan shows each question of the name,
// the display hands it to the printing, until the scan meets the end.
void BM_PrintAll10000ThroughTheScan(benchmark::State& state) {
  std::vector<QuestionRecord> records;
  for (int n = 0; n < 10000; ++n) records.push_back(question(n));
  BankDir dir(records);
  PromptAnswers device({"N"});
  TextConsole console(device);
  App app(console, ImageLibrary("."), dir.path(), make_printer_port("/dev/null"));
  for (auto _ : state) {
    start_test(app, Mode::print_all);
    app.state.retrieval.search_key = fit("BENCH", 10);
    app.state.retrieval.print_all_state = PrintAllState::begun;
    app.state.retrieval.record_number = 1;
    app.files.open_question_file();
    Next next{Op::scan_resume};
    while (next.op != Op::display_commands || app.state.mode == Mode::print_all) next = run_op(app, next);
    if (app.state.retrieval.saved_record_number != 10000) state.SkipWithError("print all did not reach the last question");
  }
  state.counters["questions/s"] =
      benchmark::Counter(10000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrintAll10000ThroughTheScan)->Unit(benchmark::kMillisecond);

// testbank print over a TESTS.REC of range(0) questions to a null printer:
// reading the bank, print all, the page numbered at the end, and an answer
// sheet for every page when range(1) is 1. Beside BM_PrintAll10000ToNullPrinter
// (the printing alone) it shows what the command adds.
void BM_BatchPrint(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<QuestionRecord> records;
  for (int n = 0; n < count; ++n) records.push_back(question(n));
  BankDir dir(records);
  const PrintRequest request{{"BENCH"}, "BENCH", 54, 0, state.range(1) == 1, 0, "/dev/null", ""};
  std::ostringstream report;
  int pages = 0;
  for (auto _ : state) pages = batch_print(request, dir.path(), report).pages;
  state.counters["pages"] = pages;
  state.counters["questions/s"] =
      benchmark::Counter(count * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BatchPrint)
    ->Args({40, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->ArgNames({"questions", "answers"})
    ->Unit(benchmark::kMillisecond);

// testbank print of range(0) versions of a 40-question test to a PDF, each
// version with its answer sheets and its key page, and the key CSV made:
// 26 versions against one shows what a version costs (about 26x, no more).
void BM_VersionsWithKeysToPdf(benchmark::State& state) {
  std::vector<QuestionRecord> records;
  for (int n = 0; n < 40; ++n) records.push_back(question(n));
  BankDir dir(records);
  const PrintRequest request{{"BENCH"}, "BENCH", 54, 0, true, 0, "pdf:" + (dir.path() / "v.pdf").string(), "a4"};
  const VersionRequest versions{{}, static_cast<int>(state.range(0)), 84123, true};
  std::ostringstream report;
  std::size_t key_bytes = 0;
  int pages = 0;
  for (auto _ : state) {
    const PrintOutcome outcome = batch_print(request, dir.path(), report, versions);
    key_bytes = key_csv(outcome.key).size();
    pages = outcome.pages;
  }
  state.counters["pages"] = pages;
  state.counters["key_bytes"] = static_cast<double>(key_bytes);
}
BENCHMARK(BM_VersionsWithKeysToPdf)->Arg(1)->Arg(26)->ArgName("versions")->Unit(benchmark::kMillisecond);

void BM_PageWithCopyAndAnswerSheet(benchmark::State& state) {
  PromptAnswers device({"Y", "N", "Y", "N"});  // a copy, then the answer sheet alone
  TextConsole console(device);
  long bytes = 0, lines = 0;
  App app(console, ImageLibrary(), ".", std::make_unique<CountingPort>(bytes, lines));
  for (auto _ : state) {
    start_test(app, Mode::print_shown);
    for (int n = 0; app.state.page.page_number == 0; ++n) {
      app.state.question = question(n);
      print_question(app);
    }
  }
  state.counters["bytes/page"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
  state.counters["lines/page"] = static_cast<double>(lines) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PageWithCopyAndAnswerSheet)->Unit(benchmark::kMicrosecond);

// Print all of the 10,000 questions to a file (appended to, as PRINTER.TXT
// is), and the floor of each destination: the same bytes written with one
// write, to /dev/null and to a file.
class ScratchFile {
 public:
  ScratchFile() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "testbank-print-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = tmpl;
  }
  ~ScratchFile() { std::filesystem::remove_all(dir_); }
  std::filesystem::path path() const { return dir_ / "PRINTER.TXT"; }

 private:
  std::filesystem::path dir_;
};

std::vector<QuestionRecord> ten_thousand_questions() {
  std::vector<QuestionRecord> records;
  for (int n = 0; n < 10000; ++n) records.push_back(question(n));
  return records;
}

void BM_PrintAll10000ToFile(benchmark::State& state) {
  const std::vector<QuestionRecord> records = ten_thousand_questions();
  ScratchFile file;
  PromptAnswers device({"N"});
  TextConsole console(device);
  App app(console, ImageLibrary(), ".", make_printer_port(file.path().string()));
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(file.path());
    state.ResumeTiming();
    print_all(app, records);
    app.printer.close();  // the job ends: the file is closed
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file.path()));
}
BENCHMARK(BM_PrintAll10000ToFile)->Unit(benchmark::kMillisecond);

// Keeps every write a print-all sends to the printer.
class CapturingPort : public PrinterPort {
 public:
  explicit CapturingPort(std::vector<std::string>& writes) : writes_(writes) {}
  void open() override {}
  void write(std::string_view b) override { writes_.emplace_back(b); }
  void close() override {}

 private:
  std::vector<std::string>& writes_;
};

// The writes (one per printed line) of a print-all of the 10,000 questions.
const std::vector<std::string>& printed_writes() {
  static const std::vector<std::string> writes = [] {
    std::vector<std::string> captured;
    PromptAnswers device({"N"});
    TextConsole console(device);
    App app(console, ImageLibrary(), ".", std::make_unique<CapturingPort>(captured));
    print_all(app, ten_thousand_questions());
    app.printer.close();
    return captured;
  }();
  return writes;
}

// The same bytes written without the printing: range(0) 0 to /dev/null, 1 to
// a new file; range(1) 1 in the same writes as the printing (one a line), 0
// all in one write.
void BM_WriteThePrintedBytes(benchmark::State& state) {
  const std::vector<std::string>& writes = printed_writes();
  std::string all;
  for (const std::string& w : writes) all += w;
  ScratchFile file;
  const bool to_file = state.range(0) == 1, per_line = state.range(1) == 1;
  const std::string target = to_file ? file.path().string() : std::string("/dev/null");
  for (auto _ : state) {
    if (to_file) {
      state.PauseTiming();
      std::filesystem::remove(file.path());
      state.ResumeTiming();
    }
    int fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    if (per_line) {
      for (const std::string& w : writes) ok = ok && ::write(fd, w.data(), w.size()) == static_cast<ssize_t>(w.size());
    } else {
      ok = ok && ::write(fd, all.data(), all.size()) == static_cast<ssize_t>(all.size());
    }
    if (!ok) state.SkipWithError("write failed");
    ::close(fd);
  }
  state.counters["bytes"] = static_cast<double>(all.size());
  state.counters["writes"] = per_line ? static_cast<double>(writes.size()) : 1.0;
}
BENCHMARK(BM_WriteThePrintedBytes)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond);

}  // namespace
