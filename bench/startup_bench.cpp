// Start-up: the real program started on a pseudo-terminal of 80 x 25 until
// its first intro picture is on the terminal, against starting a trivial
// program on the same terminal until its output arrives. The program's peak
// memory at that point is read from /proc.
#include <benchmark/benchmark.h>
#include <pty.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/long_use.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Started {
  double seconds = 0;  // from fork to the awaited text on the terminal
  long peak_kb = 0;    // the process's peak resident memory
  bool seen = false;
};

// Starts argv in dir on a new pseudo-terminal, reads its output until it
// holds `awaited` (or 10 s pass), then ends the process with SIGTERM.
Started start_on_pty(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                     const std::string& awaited) {
  winsize size{25, 80, 0, 0};
  int master = -1;
  auto t0 = Clock::now();
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return {};
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) _exit(127);
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    ::unsetenv("LC_ALL");
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    _exit(127);
  }
  Started result;
  std::string out;
  char buf[65536];
  while (Clock::now() - t0 < std::chrono::seconds(10)) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
    if (out.find(awaited) != std::string::npos) {
      result.seen = true;
      break;
    }
  }
  result.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  result.peak_kb = testbank::testing::peak_memory_kb("/proc/" + std::to_string(pid) + "/status");
  ::kill(pid, SIGTERM);
  // Keep reading so that the program's restoring writes never block.
  int status = 0;
  for (;;) {
    if (::waitpid(pid, &status, WNOHANG) == pid) break;
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 10) > 0 && ::read(master, buf, sizeof buf) <= 0) {
      ::waitpid(pid, &status, 0);
      break;
    }
  }
  ::close(master);
  return result;
}

// An empty working directory: the program starts as it does for a new user.
class EmptyDir {
 public:
  EmptyDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "testbank-start-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    path_ = tmpl;
  }
  ~EmptyDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void run_starts(benchmark::State& state, const std::vector<std::string>& argv, const std::string& awaited) {
  EmptyDir dir;
  long peak_kb = 0;
  for (auto _ : state) {
    Started s = start_on_pty(argv, dir.path(), awaited);
    if (!s.seen) {
      state.SkipWithError(("never showed its first output: " + argv[0]).c_str());
      break;
    }
    state.SetIterationTime(s.seconds);
    peak_kb = std::max(peak_kb, s.peak_kb);
  }
  state.counters["peak_kb"] = static_cast<double>(peak_kb);
}

// The bottom-right corner of the first intro picture's frame: the picture
// is drawn in one write, so the whole of it is on the terminal then.
void BM_StartUpToFirstIntroPicture(benchmark::State& state) {
  run_starts(state, {TESTBANK_BENCH_BINARY}, "\u255D");
}
BENCHMARK(BM_StartUpToFirstIntroPicture)->UseManualTime()->Unit(benchmark::kMillisecond);

// The reference: a trivial program started the same way, until its output.
void BM_StartUpOfATrivialProgram(benchmark::State& state) {
  run_starts(state, {"/bin/echo", "started"}, "started");
}
BENCHMARK(BM_StartUpOfATrivialProgram)->UseManualTime()->Unit(benchmark::kMillisecond);

// A full-screen terminal program to start against: less showing a short
// file, until its text is on the terminal.
void BM_StartUpOfLess(benchmark::State& state) {
  if (::access("/usr/bin/less", X_OK) != 0) return state.SkipWithError("less is not installed");
  EmptyDir dir;
  std::FILE* file = std::fopen((dir.path() / "page.txt").c_str(), "w");
  std::fputs("the page less shows\n", file);
  std::fclose(file);
  run_starts(state, {"/usr/bin/less", (dir.path() / "page.txt").string()}, "the page less shows");
}
BENCHMARK(BM_StartUpOfLess)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
