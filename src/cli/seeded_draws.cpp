#include "cli/seeded_draws.h"

namespace testbank {

std::uint64_t SeededDraws::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Draws past the largest multiple of bound that 64 bits hold are drawn
// again, so that every remainder is equally likely.
std::uint64_t SeededDraws::below(std::uint64_t bound) {
  const std::uint64_t rejected = (0 - bound) % bound;  // 2^64 mod bound
  for (;;) {
    const std::uint64_t r = next();
    if (r >= rejected) return r % bound;
  }
}

}  // namespace testbank
