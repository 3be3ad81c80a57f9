// Whole commands as a user runs them, each against a reference run the same
// way in the same run: the program's start (--version, list), a test with
// its answer sheets to PDF (40 questions against pdflatex, 9,999 against
// cupsfilter's texttopdf, with the peak memory of both jobs), and a Moodle
// XML import of 9,999 questions against xmllint reading the same file.
// A reference tool that is not installed is said so in place of its figure.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fcntl.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "harness/long_use.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Run {
  double seconds = 0;
  int status = -1;
};

// Runs argv in dir with its output to /dev/null (or to `output`), waits.
Run run(const std::vector<std::string>& argv, const fs::path& dir, const std::string& output = "/dev/null") {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&files, dir.c_str());
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  Run result;
  auto t0 = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], &files, nullptr, args.data(), environ) == 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&files);
  return result;
}

// The program's own peak resident memory, read from /proc as it exits
// (stopped there by ptrace). wait4's ru_maxrss would also count the memory
// of the process before its exec: here, the benchmark's. 0 when it cannot
// be traced.
long peak_kb_of(const std::vector<std::string>& argv, const fs::path& dir, const std::string& output) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid < 0) return 0;
  if (pid == 0) {
    ::dup2(::open("/dev/null", O_RDONLY), 0);
    ::dup2(::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    ::dup2(::open("/dev/null", O_WRONLY), 2);
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    ::raise(SIGSTOP);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  long peak = 0;
  if (::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_TRACEEXEC) != 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return 0;
  }
  ::ptrace(PTRACE_CONT, pid, nullptr, nullptr);
  while (::waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
    int signal = WSTOPSIG(status);
    if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      peak = testbank::testing::peak_memory_kb("/proc/" + std::to_string(pid) + "/status");
      signal = 0;
    } else if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXEC << 8))) {
      signal = 0;
    }
    ::ptrace(PTRACE_CONT, pid, nullptr, signal);
  }
  return peak;
}

// Times argv over the iterations; a non-zero exit (other than `partial`,
// exit 3, allowed for print) is an error.
void time_runs(benchmark::State& state, const std::vector<std::string>& argv, const fs::path& dir,
               const std::string& output = "/dev/null") {
  for (auto _ : state) {
    Run r = run(argv, dir, output);
    if (r.status != 0 && r.status != 3) {
      state.SkipWithError((argv[0] + " failed").c_str());
      return;
    }
    state.SetIterationTime(r.seconds);
  }
  if (long peak = peak_kb_of(argv, dir, output)) state.counters["peak_kb"] = static_cast<double>(peak);
}

bool installed(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

std::string find_tool(const std::string& name) {
  for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/usr/lib/cups/filter/"})
    if (installed(dir + name)) return dir + name;
  return "";
}

// A bank of n questions, a third of each kind, under BENCH; made once per
// size by importing a GIFT file with the program itself.
const fs::path& bank(int n) {
  static std::map<int, fs::path> banks;
  fs::path& dir = banks[n];
  if (!dir.empty()) return dir;
  std::string tmpl = (fs::temp_directory_path() / "testbank-commands-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) std::abort();
  dir = tmpl;
  std::ofstream gift(dir / "bank.gift");
  gift << "$CATEGORY: $course$/top/BENCH\n\n";
  for (int i = 1; i <= n; ++i) {
    gift << "::Q" << i << "::Question number " << i << " of the bench, ";
    if (i % 3 == 1) gift << "is it true? {T}\n\n";
    else if (i % 3 == 2) gift << "which one? {~alpha =beta ~gamma}\n\n";
    else gift << "the blank is {=blank}\n\n";
  }
  gift.close();
  run({TESTBANK_BENCH_BINARY, "import", "bank.gift"}, dir);
  run({TESTBANK_BENCH_BINARY, "export", "--format", "xml", "--output", "bank.xml"}, dir);
  run({TESTBANK_BENCH_BINARY, "print", "--name", "BENCH", "--title", "BENCH", "--answers", "--printer",
       (dir / "test.txt").string()},
      dir);
  return dir;
}

void BM_VersionCommand(benchmark::State& state) {
  time_runs(state, {TESTBANK_BENCH_BINARY, "--version"}, fs::temp_directory_path());
}
BENCHMARK(BM_VersionCommand)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ListCommandSmallBank(benchmark::State& state) {
  time_runs(state, {TESTBANK_BENCH_BINARY, "list"}, bank(40));
}
BENCHMARK(BM_ListCommandSmallBank)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TrivialCommand(benchmark::State& state) {
  time_runs(state, {"/bin/echo", "started"}, fs::temp_directory_path());
}
BENCHMARK(BM_TrivialCommand)->UseManualTime()->Unit(benchmark::kMillisecond);

// A test of n questions with an answer sheet for each page, to PDF.
void pdf_of(benchmark::State& state, int n) {
  const fs::path& dir = bank(n);
  time_runs(state, {TESTBANK_BENCH_BINARY, "print", "--name", "BENCH", "--title", "BENCH", "--answers",
                    "--printer", "pdf:" + (dir / "test.pdf").string()},
            dir);
  state.counters["pdf_bytes"] = static_cast<double>(fs::file_size(dir / "test.pdf"));
}

void BM_PdfCommand40Questions(benchmark::State& state) { pdf_of(state, 40); }
BENCHMARK(BM_PdfCommand40Questions)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PdfCommand9999Questions(benchmark::State& state) { pdf_of(state, 9999); }
BENCHMARK(BM_PdfCommand9999Questions)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same printed text made into a PDF by cupsfilter's text filter.
void BM_TextToPdf9999Questions(benchmark::State& state) {
  std::string tool = find_tool("texttopdf");
  if (tool.empty()) return state.SkipWithError("texttopdf (cups-filters) is not installed");
  const fs::path& dir = bank(9999);
  time_runs(state, {tool, "1", "bench", "BENCH", "1", "", (dir / "test.txt").string()}, dir,
            (dir / "texttopdf.pdf").string());
  state.counters["pdf_bytes"] = static_cast<double>(fs::file_size(dir / "texttopdf.pdf"));
}
BENCHMARK(BM_TextToPdf9999Questions)->UseManualTime()->Unit(benchmark::kMillisecond);

// The 40 questions as a LaTeX document, one pdflatex run: with the exam
// class, as teachers set tests in LaTeX, where it is installed (it comes
// with texlive-latex-extra), else as an enumerated list of the article
// class. The label says which.
bool exam_class_installed(const fs::path& dir) {
  std::string kpsewhich = find_tool("kpsewhich");
  return !kpsewhich.empty() && run({kpsewhich, "exam.cls"}, dir).status == 0;
}

void write_exam_questions(std::ostream& tex) {
  tex << "\\documentclass{exam}\n\\begin{document}\n\\begin{questions}\n";
  for (int i = 1; i <= 40; ++i) {
    tex << "\\question Question number " << i << " of the bench, ";
    if (i % 3 == 1) tex << "is it true?\n\\begin{oneparchoices}\\CorrectChoice True \\choice False\\end{oneparchoices}\n";
    else if (i % 3 == 2)
      tex << "which one?\n\\begin{oneparchoices}\\choice alpha \\CorrectChoice beta \\choice gamma\\end{oneparchoices}\n";
    else tex << "the blank is \\fillin[blank]\n";
  }
  tex << "\\end{questions}\n\\end{document}\n";
}

void write_listed_questions(std::ostream& tex) {
  tex << "\\documentclass{article}\n\\begin{document}\n\\begin{enumerate}\n";
  for (int i = 1; i <= 40; ++i) tex << "\\item Question number " << i << " of the bench\n";
  tex << "\\end{enumerate}\n\\end{document}\n";
}

void BM_Pdflatex40Questions(benchmark::State& state) {
  std::string tool = find_tool("pdflatex");
  if (tool.empty()) return state.SkipWithError("pdflatex is not installed");
  const fs::path& dir = bank(40);
  const bool exam = exam_class_installed(dir);
  std::ofstream tex(dir / "pdflatex.tex");
  if (exam) write_exam_questions(tex);
  else write_listed_questions(tex);
  tex.close();
  state.SetLabel(exam ? "exam class" : "article class: exam.cls is not installed");
  time_runs(state, {tool, "-interaction=batchmode", "pdflatex.tex"}, dir);
  if (!fs::exists(dir / "pdflatex.pdf")) state.SkipWithError("pdflatex made no PDF");
}
BENCHMARK(BM_Pdflatex40Questions)->UseManualTime()->Unit(benchmark::kMillisecond);

// The 9,999 questions' printed text (pages of 66 lines) set by pdflatex in
// its typewriter font, page for page: the size of its file against ours.
// One run: it takes seconds.
void BM_PdflatexFile9999Questions(benchmark::State& state) {
  std::string tool = find_tool("pdflatex");
  if (tool.empty()) return state.SkipWithError("pdflatex is not installed");
  const fs::path& dir = bank(9999);
  std::ifstream printed(dir / "test.txt", std::ios::binary);
  std::ofstream tex(dir / "printed.tex");
  tex << "\\documentclass{article}\n\\setlength{\\textheight}{10in}\\setlength{\\topmargin}{-0.8in}"
         "\\setlength{\\oddsidemargin}{-0.3in}\\setlength{\\textwidth}{7in}\n\\pagestyle{empty}\n"
         "\\begin{document}\\footnotesize\n";
  std::string line;
  for (int n = 0; std::getline(printed, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (n % 66 == 0) tex << (n ? "\\end{verbatim}\n\\newpage\n" : "") << "\\begin{verbatim}\n";
    tex << line << '\n';
  }
  tex << "\\end{verbatim}\n\\end{document}\n";
  tex.close();
  for (auto _ : state) state.SetIterationTime(run({tool, "-interaction=batchmode", "printed.tex"}, dir).seconds);
  state.counters["pdf_bytes"] = static_cast<double>(fs::file_size(dir / "printed.pdf"));
}
BENCHMARK(BM_PdflatexFile9999Questions)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// A Moodle XML import of 9,999 questions into an empty bank (parse, store,
// sync), against xmllint only reading the file.
void BM_ImportXml9999Questions(benchmark::State& state) {
  const fs::path& source = bank(9999);
  std::string tmpl = (fs::temp_directory_path() / "testbank-import-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) std::abort();
  fs::path dir = tmpl;
  for (auto _ : state) {
    fs::remove(dir / "TESTS.REC");
    Run r = run({TESTBANK_BENCH_BINARY, "import", (source / "bank.xml").string()}, dir);
    if (r.status != 0) return state.SkipWithError("the import failed");
    state.SetIterationTime(r.seconds);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_ImportXml9999Questions)->UseManualTime()->Unit(benchmark::kMillisecond);

// An import of a 16 MB file (some 250,000 questions in GIFT, 47,000 in
// Moodle XML, of which the first 9,999 are stored): its peak memory against
// the file's size. write_question writes question i and its blank line
// (or the i-th piece of one question).
template <class WriteQuestion>
void import_peak(benchmark::State& state, const std::string& name, const std::string& head,
                 const std::string& tail, WriteQuestion write_question) {
  std::string tmpl = (fs::temp_directory_path() / "testbank-import-peak-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) std::abort();
  fs::path dir = tmpl;
  {
    std::ofstream file(dir / name);
    file << head;
    for (int i = 1; file.tellp() < (16 << 20); ++i) write_question(file, i);
    file << tail;
  }
  for (auto _ : state) {
    fs::remove(dir / "TESTS.REC");
    Run r = run({TESTBANK_BENCH_BINARY, "import", name}, dir);
    if (r.status != 0 && r.status != 3) return state.SkipWithError("the import failed");
    state.SetIterationTime(r.seconds);
  }
  fs::remove(dir / "TESTS.REC");
  state.counters["peak_kb"] = static_cast<double>(peak_kb_of({TESTBANK_BENCH_BINARY, "import", name}, dir, "/dev/null"));
  state.counters["file_kb"] = static_cast<double>(fs::file_size(dir / name) / 1024);
  fs::remove_all(dir);
}

void BM_ImportGift16MegabytesPeak(benchmark::State& state) {
  import_peak(state, "big.gift", "$CATEGORY: $course$/top/BENCH\n\n", "", [](std::ostream& gift, int i) {
    gift << "::Q" << i << "::Question number " << i << " of the bench, is it true? {T}\n\n";
  });
}
BENCHMARK(BM_ImportGift16MegabytesPeak)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// One question of 16 MB (a text far too long for the bank, read whole before
// it is refused): what a large block costs.
void BM_ImportGiftOneQuestion16MegabytesPeak(benchmark::State& state) {
  import_peak(state, "one.gift", "$CATEGORY: $course$/top/BENCH\n\n::Q::", " {T}\n",
              [](std::ostream& gift, int i) { gift << "word" << i % 10 << ' '; });
}
BENCHMARK(BM_ImportGiftOneQuestion16MegabytesPeak)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ImportXml16MegabytesPeak(benchmark::State& state) {
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n<question type=\"category\"><category>"
      "<text>$course$/top/BENCH</text></category></question>\n";
  import_peak(state, "big.xml", head, "</quiz>\n", [](std::ostream& xml, int i) {
    xml << "<question type=\"truefalse\">\n<name><text>Q" << i << "</text></name>\n"
        << "<questiontext format=\"html\"><text><![CDATA[<p>Question number " << i
        << " of the bench, is it true?</p>]]></text></questiontext>\n"
        << "<answer fraction=\"100\"><text>true</text></answer>\n"
        << "<answer fraction=\"0\"><text>false</text></answer>\n</question>\n";
  });
}
BENCHMARK(BM_ImportXml16MegabytesPeak)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_XmllintNoout9999Questions(benchmark::State& state) {
  std::string tool = find_tool("xmllint");
  if (tool.empty()) return state.SkipWithError("xmllint is not installed");
  time_runs(state, {tool, "--noout", (bank(9999) / "bank.xml").string()}, bank(9999));
}
BENCHMARK(BM_XmllintNoout9999Questions)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
