#pragma once
// The real terminal: raw mode on termios, the alternate screen, the screen
// drawn with ANSI/xterm sequences and keys decoded from what the terminal
// sends. Restores the terminal on every way out.
#include "console/console_device.h"

namespace testbank {

struct TerminalOptions {
  bool soft_blink = false;  // blink by redrawing the blinking cells instead of SGR 5
};

class TerminalDevice : public ConsoleDevice {
 public:
  explicit TerminalDevice(TerminalOptions options = {});
  ~TerminalDevice() override;
  // Gives the terminal back as it was; safe to call more than once.
  void restore();

  void present(const Screen& screen) override;
  std::optional<std::string> read_key(Millis timeout) override;
  void bell() override;
  void tone(int hz, int ticks) override;
  Millis now() override;
  void sleep_until(Millis when) override;
};

}  // namespace testbank
