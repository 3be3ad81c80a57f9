#pragma once
// Long use: the whole program on a device that types the same round of
// screen moves again and again (menu, entry form, help, back, retrieval,
// display, next, previous, help, back, menu), for as many moves as asked.
// Nothing is recorded per frame or per key, so what the process holds after
// many moves is what the program itself holds.
#include <functional>
#include <string>

namespace testbank::testing {

struct LongUseResult {
  long moves = 0;
  long rounds = 0;
  long off_round = 0;  // rounds that did not start at the main menu
};

// Runs the program through `moves` screen moves in a scratch working
// directory with a small bank. at_checkpoint(moves done) is called after
// every `checkpoint_every` moves.
LongUseResult run_long_use(long moves, long checkpoint_every = 0,
                           const std::function<void(long)>& at_checkpoint = {});

// A process's peak resident memory so far in kilobytes (VmHWM), or -1. Its
// own by default. This, not getrusage's ru_maxrss, because ru_maxrss keeps
// the peak of the process that started it across exec.
long peak_memory_kb(const std::string& status_file = "/proc/self/status");

}  // namespace testbank::testing
