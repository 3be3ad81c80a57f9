#pragma once
// What the text console needs from the outside world: a place to show the
// screen, a source of key texts, a bell, a speaker and a clock. The real
// terminal and the scripted test device both implement it.
#include <chrono>
#include <optional>
#include <string>

#include "console/screen.h"

namespace testbank {

using Millis = std::chrono::milliseconds;
// A read_key timeout that never runs out: the wait ends with a key.
inline constexpr Millis kForever = Millis::max();

class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;
  // Make the screen visible as it stands now.
  virtual void present(const Screen& screen) = 0;
  // Waits up to timeout (kForever: for as long as it takes) for one key;
  // nothing when none arrived in time. The device goes on with its own
  // work meanwhile (a resized window, a soft blink).
  virtual std::optional<std::string> read_key(Millis timeout) = 0;
  virtual void bell() = 0;
  virtual void tone(int hz, int ticks) = 0;
  virtual Millis now() = 0;
  virtual void sleep_until(Millis when) = 0;
};

}  // namespace testbank
