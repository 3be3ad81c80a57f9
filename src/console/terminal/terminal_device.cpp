// Placeholder terminal until the real one lands.
#include "console/terminal/terminal_device.h"

#include <chrono>
#include <thread>

namespace testbank {

TerminalDevice::TerminalDevice(TerminalOptions) {}
TerminalDevice::~TerminalDevice() { restore(); }
void TerminalDevice::restore() {}
void TerminalDevice::present(const Screen&) {}
std::optional<std::string> TerminalDevice::read_key(Millis timeout) {
  std::this_thread::sleep_for(timeout);
  return std::nullopt;
}
void TerminalDevice::bell() {}
void TerminalDevice::tone(int, int) {}
Millis TerminalDevice::now() {
  return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now().time_since_epoch());
}
void TerminalDevice::sleep_until(Millis when) {
  std::this_thread::sleep_for(when - now());
}

}  // namespace testbank
