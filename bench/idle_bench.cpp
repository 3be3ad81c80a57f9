// An idle screen costs nothing: the real program on a pseudo-terminal, left
// alone at the main menu and at the test set-up, counted in wake-ups (the
// context switches of the process) per second. Beside each figure, the same
// count for `cat` waiting on a terminal, the floor of this machine.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path built_program() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return exe.parent_path().parent_path() / "testbank";
}

// A program on its own pseudo-terminal of 80 x 25, its output read and
// thrown away so that it never waits on a full terminal.
class OnTerminal {
 public:
  OnTerminal(const std::string& program, const char* blink) {
    dir_ = std::filesystem::temp_directory_path() / ("testbank-idle-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    winsize ws{25, 80, 0, 0};
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      if (::chdir(dir_.c_str()) != 0) _exit(127);
      setenv("TERM", "xterm-256color", 1);
      if (blink) setenv("TESTBANK_BLINK", blink, 1);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~OnTerminal() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  bool running() const { return pid_ > 0; }
  void type(const std::string& keys) {
    if (::write(master_, keys.data(), keys.size()) < 0) return;
  }
  // Reads what the program shows for this long.
  void drain(std::chrono::milliseconds how_long) {
    auto end = Clock::now() + how_long;
    char buf[8192];
    for (auto now = Clock::now(); now < end; now = Clock::now()) {
      pollfd p{master_, POLLIN, 0};
      int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count());
      if (poll(&p, 1, ms) > 0 && ::read(master_, buf, sizeof buf) <= 0) return;
    }
  }
  long context_switches() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    long total = 0;
    for (std::string line; std::getline(status, line);)
      if (line.find("ctxt_switches:") != std::string::npos) total += std::stol(line.substr(line.find(':') + 1));
    return total;
  }
  // Wake-ups per second while nothing is typed.
  double idle_wakeups(std::chrono::milliseconds window) {
    drain(std::chrono::milliseconds(300));  // what the last key started is over
    long before = context_switches();
    drain(window);
    return static_cast<double>(context_switches() - before) * 1000.0 / static_cast<double>(window.count());
  }

 private:
  std::filesystem::path dir_;
  int master_ = -1;
  pid_t pid_ = -1;
};

constexpr std::chrono::milliseconds kWindow{2000};

double floor_wakeups() {
  OnTerminal cat("/bin/cat", nullptr);
  return cat.idle_wakeups(kWindow);
}

// keys: what is typed to reach the screen, one key at a time.
void measure_idle(benchmark::State& state, const std::string& keys, const char* blink) {
  auto program = built_program();
  if (!std::filesystem::exists(program)) return state.SkipWithError("testbank not built");
  double wakeups = 0, reference = 0;
  for (auto _ : state) {
    OnTerminal t(program.string(), blink);
    if (!t.running()) return state.SkipWithError("no pseudo-terminal");
    t.drain(std::chrono::milliseconds(500));  // the intro
    for (char k : keys) {
      t.type(std::string(1, k));
      t.drain(std::chrono::milliseconds(200));
    }
    wakeups = t.idle_wakeups(kWindow);
    reference = floor_wakeups();
  }
  state.counters["wakeups_per_s"] = wakeups;
  state.counters["reference_per_s"] = reference;
}

void BM_IdleAtTheMainMenu(benchmark::State& state) { measure_idle(state, "x", nullptr); }
BENCHMARK(BM_IdleAtTheMainMenu)->Iterations(1)->Unit(benchmark::kMillisecond);

// The test set-up shows its image again on every poll that finds no key.
void BM_IdleAtTheTestSetUp(benchmark::State& state) { measure_idle(state, "x2ABC\r", nullptr); }
BENCHMARK(BM_IdleAtTheTestSetUp)->Iterations(1)->Unit(benchmark::kMillisecond);

// With the soft blink, the intro's last picture (it has blinking cells)
// changes twice a second; nothing else wakes.
void BM_IdleAtTheIntroSoftBlink(benchmark::State& state) { measure_idle(state, "", "soft"); }
BENCHMARK(BM_IdleAtTheIntroSoftBlink)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
