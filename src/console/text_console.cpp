#include "console/text_console.h"

#include <cctype>

#include "base/number_form.h"

namespace testbank {

namespace {
// A poll that finds nothing waits this long for a key (a key that comes ends
// the wait at once). Screens poll in loops, some showing an image again each
// time round; once a poll has found nothing, a poll of the same screen waits
// for the key itself, so an idle screen costs no work at all.
constexpr Millis kPollWait{40};
constexpr Millis kBellLength{200};
}  // namespace

void TextConsole::locate(int row, int col, bool visible, int shape_first, int shape_last) {
  screen_.move_cursor(row, col);
  cursor_visible_flag_ = visible;
  screen_.show_cursor(visible);
  screen_.set_cursor_shape(shape_first, shape_last);
}

void TextConsole::print_text(std::string_view text, bool continues) {
  screen_.write_item(text);
  if (!continues) screen_.end_line();
}

void TextConsole::print_number(double n, bool continues) { print_text(number_form(n), continues); }

void TextConsole::print_at(int row, int col, int fg, int bg, std::string_view text) {
  locate(row, col);
  set_colour(fg, bg);
  print_text(text);
}

std::string TextConsole::apply_caps_lock(std::string key) const {
  if (caps_lock_ && key.size() == 1) {
    unsigned char c = static_cast<unsigned char>(key[0]);
    if (c < 128 && std::isalpha(c))
      key[0] = static_cast<char>(std::isupper(c) ? std::tolower(c) : std::toupper(c));
  }
  return key;
}

std::string TextConsole::next_device_key(Millis timeout) {
  auto k = device_.read_key(timeout);
  return k ? apply_caps_lock(*k) : std::string();
}

void TextConsole::drain_typeahead() {
  for (std::string k = next_device_key(Millis{0}); !k.empty(); k = next_device_key(Millis{0}))
    queue_.push_back(k);
}

std::string TextConsole::poll_key() {
  if (queue_.empty()) {
    present();
    bool unchanged = idle_screen_ && *idle_screen_ == screen_;
    std::string k = next_device_key(unchanged ? kForever : kPollWait);
    if (k.empty()) idle_screen_ = screen_;
    return k;
  }
  std::string k = queue_.front();
  queue_.pop_front();
  return k;
}

std::string TextConsole::wait_any_key() {
  for (;;) {
    std::string k = poll_key();
    if (!k.empty()) return k;
  }
}

void TextConsole::beep() {
  present();
  device_.bell();
  device_.sleep_until(device_.now() + kBellLength);
}

// What was drawn before the tone is on the screen while it sounds.
void TextConsole::tone(int hz, int ticks) {
  present();
  device_.tone(hz, ticks);
}

void TextConsole::pause(int seconds) {
  present();
  drain_typeahead();  // keys already waiting do not shorten the pause
  Millis deadline = device_.now() + Millis{seconds * 1000};
  for (Millis left = deadline - device_.now(); left > Millis{0}; left = deadline - device_.now()) {
    std::string k = next_device_key(left);
    if (!k.empty()) {
      queue_.push_back(k);
      return;
    }
  }
}

}  // namespace testbank

#include "console/line_editor.h"

namespace testbank {

std::string TextConsole::line_input() {
  LineEditor editor(screen_);
  screen_.show_cursor(true);
  for (;;) {
    screen_.set_insert_shape(editor.insert_mode());
    std::string k = wait_any_key();
    switch (editor.handle(k)) {
      case LineEditor::Result::editing: break;
      case LineEditor::Result::refused: beep(); break;
      case LineEditor::Result::broken:
        screen_.write_item("*Break*");
        screen_.end_line();
        present();
        throw BreakRequested{};
      case LineEditor::Result::done:
        screen_.show_cursor(cursor_visible_flag_);
        screen_.set_insert_shape(false);
        editor.finish();
        return editor.text();
    }
  }
}

}  // namespace testbank
