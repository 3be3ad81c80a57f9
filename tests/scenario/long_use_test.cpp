// 100,000 screen moves through menu, form, help and display: every round
// comes back to the main menu, and the memory the process holds stays flat.
// Built with the address sanitizer (which holds freed memory back on
// purpose) the run is shorter and its leak check stands in for the peak.
#include <gtest/gtest.h>

#include "harness/long_use.h"

using namespace testbank::testing;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST(LongUse, MovesThroughEveryScreenKeepMemoryFlat) {
  constexpr long kMoves = kSanitized ? 10000 : 100000, kFirstTenth = kMoves / 10;
  long peak_after_tenth = 0;
  LongUseResult r = run_long_use(kMoves, kFirstTenth, [&](long done) {
    if (done == kFirstTenth) peak_after_tenth = peak_memory_kb();
  });
  long peak_after_all = peak_memory_kb();
  EXPECT_EQ(r.moves, kMoves);
  EXPECT_EQ(r.off_round, 0) << "every round starts at the main menu";
  EXPECT_GT(r.rounds, kMoves / 20);
  RecordProperty("peak_kb_after_a_tenth", std::to_string(peak_after_tenth));
  RecordProperty("peak_kb_after_all", std::to_string(peak_after_all));
  if (!kSanitized) {
    EXPECT_LE(peak_after_all - peak_after_tenth, 1024)
        << "peak " << peak_after_tenth << " kB after " << kFirstTenth << " moves, " << peak_after_all
        << " kB after " << kMoves;
  }
}

}  // namespace
