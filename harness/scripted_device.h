#pragma once
// A ConsoleDevice for tests: keys come from a script (each with the virtual
// time from which it is waiting), time is a virtual clock, and bells, tones
// and the frames shown are recorded.
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console_device.h"

namespace testbank::testing {

// Thrown when the program waits for a key and the script has none left: the
// scenario is over and the test looks at what is on the screen.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script is exhausted") {}
};

class ScriptedDevice : public ConsoleDevice {
 public:
  struct ScriptedKey {
    Millis at;
    std::string key;
  };
  struct Tone {
    int hz, ticks;
    size_t frames_shown = 0;  // how many frames had been presented when it sounded
  };

  // The key is waiting from virtual time `at` (0: typed ahead).
  void add_key(std::string key, Millis at = Millis{0}) { keys_.push_back({at, std::move(key)}); }
  bool keys_left() const { return !keys_.empty(); }

  void present(const Screen& screen) override;
  std::optional<std::string> read_key(Millis timeout) override;
  void bell() override { bell_times_.push_back(now_); }
  void tone(int hz, int ticks) override { tones_.push_back({hz, ticks, frames_.size()}); }
  Millis now() override { return now_; }
  void sleep_until(Millis when) override { if (when > now_) now_ = when; }

  int bells() const { return static_cast<int>(bell_times_.size()); }
  const std::vector<Millis>& bell_times() const { return bell_times_; }
  const std::vector<Tone>& tones() const { return tones_; }
  // Every distinct frame presented, oldest first.
  const std::vector<Screen>& frames() const { return frames_; }

 private:
  std::deque<ScriptedKey> keys_;
  Millis now_{0};
  Millis idle_since_{0};
  std::vector<Millis> bell_times_;
  std::vector<Tone> tones_;
  std::vector<Screen> frames_;
};

}  // namespace testbank::testing
