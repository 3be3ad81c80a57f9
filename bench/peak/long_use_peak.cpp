// Runs the program through N screen moves (the long-use round of the tests)
// and prints the peak resident memory it reached, in kB.
//   long_use_peak MOVES
#include <cstdio>
#include <cstdlib>

#include "harness/long_use.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: long_use_peak MOVES\n");
    return 2;
  }
  long moves = std::atol(argv[1]);
  testbank::testing::LongUseResult r = testbank::testing::run_long_use(moves);
  if (r.moves != moves || r.off_round != 0) {
    std::fprintf(stderr, "long use went astray: %ld moves, %ld rounds off the menu\n", r.moves, r.off_round);
    return 1;
  }
  std::printf("%ld\n", testbank::testing::peak_memory_kb());
  return 0;
}
