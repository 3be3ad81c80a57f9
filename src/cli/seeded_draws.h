#pragma once
// Random draws that are the same on every machine for the same seed: a
// SplitMix64 generator, an unbiased draw below a bound and a Fisher-Yates
// shuffle, all written out here (the standard library's distributions and
// std::shuffle differ between implementations).
#include <cstdint>
#include <utility>
#include <vector>

namespace testbank {

class SeededDraws {
 public:
  explicit SeededDraws(std::uint64_t seed) : state_(seed) {}

  // The next 64 random bits.
  std::uint64_t next();
  // A whole number from 0 to bound - 1, every one equally likely (bound > 0).
  std::uint64_t below(std::uint64_t bound);

  // Every order of the items equally likely.
  template <class T>
  void shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i) {
      const std::size_t j = static_cast<std::size_t>(below(i));
      std::swap(items[i - 1], items[j]);
    }
  }

 private:
  std::uint64_t state_;
};

}  // namespace testbank
