#pragma once
// The operations every screen of the system uses: the text page, the
// keyboard queue, bell, tone and pause, on top of a ConsoleDevice.
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/colours.h"
#include "console/console_device.h"
#include "console/screen.h"

namespace testbank {

// Thrown by line_input when Ctrl+C is pressed: the program ends at once.
struct BreakRequested {};

class TextConsole {
 public:
  explicit TextConsole(ConsoleDevice& device) : device_(device) {}

  void clear_screen() { screen_.clear(); }
  void locate(int row, int col) { screen_.move_cursor(row, col); }
  void locate(int row, int col, bool visible, int shape_first, int shape_last);
  void set_colour(int fg, int bg) { screen_.set_colour(fg, bg); }
  void set_colour(Colour c) { set_colour(c.fg, c.bg); }
  void print_text(std::string_view text, bool continues = false);
  void print_number(double n, bool continues = false);
  // locate, set_colour and print_text, ending the line.
  void print_at(int row, int col, int fg, int bg, std::string_view text);
  void print_at(Place at, Colour c, std::string_view text) { print_at(at.row, at.col, c.fg, c.bg, text); }

  std::string poll_key();
  std::string wait_any_key();
  std::string line_input();
  void beep();
  void tone(int hz, int ticks);
  void pause(int seconds);
  void caps_lock_on() { caps_lock_ = true; }

  // Shows the screen on the device now (done before every wait anyway).
  void present() {
    device_.present(screen_);
    last_present_ = device_.now();
  }
  // For long work that waits on no key (printing to a slow printer): shows
  // the screen at a steady frame rate, skipping frames that would be
  // replaced before anyone could see them.
  void keep_presented() {
    if (device_.now() - last_present_ >= kFrameTime) present();
  }
  static constexpr Millis kFrameTime{40};
  const Screen& screen() const { return screen_; }
  Screen& screen() { return screen_; }
  ConsoleDevice& device() { return device_; }
  bool cursor_visible_flag() const { return cursor_visible_flag_; }

 private:
  std::string next_device_key(Millis timeout);
  void drain_typeahead();
  std::string apply_caps_lock(std::string key) const;

  ConsoleDevice& device_;
  Screen screen_;
  std::deque<std::string> queue_;
  // The screen as it was at the last poll that found no key.
  std::optional<Screen> idle_screen_;
  bool caps_lock_ = false;
  bool cursor_visible_flag_ = false;
  Millis last_present_{-kFrameTime};
};

}  // namespace testbank
