#pragma once
// The real terminal: raw mode on termios, the alternate screen, the screen
// drawn with ANSI/xterm sequences and keys decoded from what the terminal
// sends. Restores the terminal on every way out.
#include <termios.h>

#include <optional>
#include <string_view>

#include "console/console_device.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/renderer.h"

namespace testbank {

struct TerminalOptions {
  bool soft_blink = false;  // blink by redrawing the blinking cells instead of SGR 5
};

class TerminalDevice : public ConsoleDevice {
 public:
  explicit TerminalDevice(TerminalOptions options = {});
  ~TerminalDevice() override;
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;
  // Gives the terminal back as it was; safe to call more than once.
  void restore();

  void present(const Screen& screen) override;
  std::optional<std::string> read_key(Millis timeout) override;
  void bell() override;
  void tone(int hz, int ticks) override;
  Millis now() override;
  void sleep_until(Millis when) override;

 private:
  void take_terminal();
  void handle_events();
  void check_window_size();
  void redraw();
  bool blink_lit();
  Millis next_wake(Millis until, bool reading_keys);
  void wait_until(Millis when, bool for_input);
  void read_input();
  std::optional<std::string> take_decoded_key();
  void send(std::string_view bytes);

  int in_ = 0, out_ = 1;
  bool active_ = false;
  termios saved_{};
  terminal::Renderer renderer_;
  terminal::KeyDecoder decoder_;
  std::optional<Screen> shown_;  // the last screen presented
  bool too_small_ = false;
  bool lit_ = true;              // the soft-blink phase last drawn
  Millis esc_deadline_{0};
};

}  // namespace testbank
