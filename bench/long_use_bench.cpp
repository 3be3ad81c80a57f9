// Peak memory over long use: the program run through 1,000 and through
// 100,000 screen moves (menu, form, help, display) in a process of its own,
// which reports the peak resident memory it reached. Flat memory means the
// two peaks are the same.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// The peak resident memory in kB of one run of the long-use runner, or -1.
long peak_of_run(long moves) {
  std::string command = std::string(TESTBANK_LONG_USE_RUNNER) + " " + std::to_string(moves);
  std::FILE* out = ::popen(command.c_str(), "r");
  if (!out) return -1;
  long peak = -1;
  if (std::fscanf(out, "%ld", &peak) != 1) peak = -1;
  return ::pclose(out) == 0 ? peak : -1;
}

void BM_PeakMemoryOverMoves(benchmark::State& state) {
  long peak = 0;
  for (auto _ : state) peak = peak_of_run(state.range(0));
  if (peak < 0) state.SkipWithError("the long-use run failed");
  state.counters["peak_kb"] = static_cast<double>(peak);
  state.counters["moves"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PeakMemoryOverMoves)->Arg(1000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
