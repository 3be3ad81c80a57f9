// Screen writing: an 80-column row of text written through the console rules.
#include <benchmark/benchmark.h>

#include "console/screen.h"

namespace {

void BM_WriteFullScreenOfText(benchmark::State& state) {
  testbank::Screen s;
  std::string row(80, 'x');
  for (auto _ : state) {
    s.move_cursor(1, 1);
    for (int r = 1; r <= 23; ++r) {
      s.write_item(row);
      s.end_line();
    }
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_WriteFullScreenOfText);

}  // namespace
