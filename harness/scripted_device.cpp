#include "harness/scripted_device.h"

namespace testbank::testing {

namespace {
// The program is taken to wait for input that will never come once it has
// polled this long with no key left in the script.
constexpr Millis kIdleLimit{10000};
// Only a poll (a short wait) ends the script; a pause just lets time pass.
constexpr Millis kLongestPoll{50};
constexpr size_t kMaxFrames = 20000;
}  // namespace

void ScriptedDevice::present(const Screen& screen) {
  if (frames_.empty() || !(frames_.back() == screen)) {
    if (frames_.size() >= kMaxFrames) frames_.erase(frames_.begin());
    frames_.push_back(screen);
  }
}

std::optional<std::string> ScriptedDevice::read_key(Millis timeout) {
  if (timeout == kForever && keys_.empty()) throw ScriptExhausted();
  if (!keys_.empty()) {
    Millis at = keys_.front().at;
    if (timeout == kForever || at <= now_ + timeout) {
      if (at > now_) now_ = at;
      std::string k = keys_.front().key;
      keys_.pop_front();
      idle_since_ = now_;
      return k;
    }
    now_ += timeout;
    return std::nullopt;
  }
  now_ += timeout;
  if (timeout > Millis{0} && timeout <= kLongestPoll && now_ - idle_since_ > kIdleLimit) throw ScriptExhausted();
  return std::nullopt;
}

}  // namespace testbank::testing
