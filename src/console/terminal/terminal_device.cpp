#include "console/terminal/terminal_device.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "console/terminal/terminal_caps.h"
#include "console/terminal/terminal_signals.h"

namespace testbank {

using namespace terminal;

namespace {

// An Esc with nothing after it for this long is the Esc key.
constexpr Millis kEscTimeout{50};
// Soft blink: blinking cells change between shown and blank this often.
constexpr Millis kBlinkHalfPeriod{500};

// Alternate screen, no wrap, cursor hidden, keypad in application mode (its
// keys then come as the cursor keys they are with Num Lock off).
constexpr std::string_view kEnter = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b=";

std::string leave_bytes(bool linux_console) {
  std::string shape = linux_console ? "\x1b[?0c" : "\x1b[0 q";
  return "\x1b[0m\x1b[?25h" + shape + "\x1b[?7h\x1b>\x1b[?1049l";
}

RenderStyle style_for(const TerminalCaps& caps, const TerminalOptions& options) {
  RenderStyle s;
  s.eight_colours = caps.eight_colours;
  s.soft_blink = options.soft_blink;
  s.linux_console = caps.linux_console;
  s.erase_in_colour = caps.erases_in_colour;
  return s;
}

TerminalCaps detect_caps() {
  const char* term = std::getenv("TERM");
  return caps_for(term ? term : "", read_terminfo(term, STDOUT_FILENO));
}

// Bytes arrive one read at a time, nothing is translated, and the keyboard
// raises no signal except the suspend key: Ctrl+C and Ctrl+\ are keys.
termios raw_mode(termios t) {
  t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_oflag &= ~OPOST;
  t.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
  t.c_lflag |= ISIG;
  t.c_cc[VINTR] = _POSIX_VDISABLE;
  t.c_cc[VQUIT] = _POSIX_VDISABLE;
  t.c_cflag &= ~(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

timespec timespec_of(Millis ms) {
  long n = std::max<long>(0, static_cast<long>(ms.count()));
  return timespec{n / 1000, (n % 1000) * 1000000L};
}

}  // namespace

TerminalDevice::TerminalDevice(TerminalOptions options)
    : renderer_(style_for(detect_caps(), options)) {
  if (tcgetattr(in_, &saved_) != 0) return;  // not a terminal: nothing to set up
  active_ = true;
  install_terminal_signals();
  take_terminal();
  check_window_size();
}

TerminalDevice::~TerminalDevice() { restore(); }

// The terminal's cursor goes where the screen's cursor is, shown or not: a
// terminal without an alternate screen keeps what was last drawn, and the
// shell then goes on from there (row 1, column 1 of the blank exit screen).
void TerminalDevice::restore() {
  if (!active_) return;
  active_ = false;
  if (shown_ && !too_small_)
    send("\x1b[" + std::to_string(std::clamp(shown_->cursor_row(), 1, kRows)) + ";" +
         std::to_string(std::clamp(shown_->cursor_col(), 1, kCols)) + "H");
  restore_terminal_now(true);  // also drops what was typed and not read
  remove_terminal_signals();
}

// Armed first, so that a signal from here on gives the terminal back.
void TerminalDevice::take_terminal() {
  arm_terminal_restore(in_, out_, saved_, leave_bytes(renderer_.style().linux_console));
  termios raw = raw_mode(saved_);
  remember_terminal_take(raw, kEnter);
  tcsetattr(in_, TCSADRAIN, &raw);
  send(kEnter);
  renderer_.invalidate();
}

void TerminalDevice::send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(out_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {  // a non-blocking terminal that is full: wait for room
      pollfd p{out_, POLLOUT, 0};
      poll(&p, 1, -1);
      continue;
    }
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void TerminalDevice::redraw() {
  if (!active_ || too_small_ || !shown_) return;
  lit_ = blink_lit();
  send(renderer_.draw(*shown_, lit_));
}

void TerminalDevice::check_window_size() {
  winsize ws{};
  bool known = ioctl(out_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0;
  too_small_ = known && (ws.ws_col < kCols || ws.ws_row < kRows);
  renderer_.invalidate();  // a resized window may have moved or lost what it showed
  if (too_small_)
    send(window_too_small_notice(ws.ws_col, ws.ws_row));
  else
    redraw();
}

// Turns what the signal handlers flagged into work, and runs the soft blink.
void TerminalDevice::handle_events() {
  if (!active_) return;
  bool resumed = take_resume_flag();
  if (resumed) take_terminal();
  if (take_resize_flag() || resumed) check_window_size();
  if (renderer_.style().soft_blink && shown_ && blink_lit() != lit_) redraw();
}

bool TerminalDevice::blink_lit() { return (now() / kBlinkHalfPeriod) % 2 == 0; }

// An unchanged screen is neither copied nor diffed against the terminal's
// cells: idle screens present the same frame on every poll.
void TerminalDevice::present(const Screen& screen) {
  bool unchanged = shown_ && *shown_ == screen;
  if (!unchanged) shown_ = screen;
  handle_events();
  if (!unchanged) redraw();
}

// The soonest of `until`, the Esc timeout (when keys are being read) and the
// next soft-blink change.
Millis TerminalDevice::next_wake(Millis until, bool reading_keys) {
  if (reading_keys && !too_small_ && decoder_.waiting()) until = std::min(until, esc_deadline_);
  if (renderer_.style().soft_blink && shown_ && !too_small_ && has_blinking(*shown_))
    until = std::min(until, (now() / kBlinkHalfPeriod + 1) * kBlinkHalfPeriod);
  return until;
}

// Waits without using the processor until `when`, input (when asked for)
// or a signal, whichever comes first.
void TerminalDevice::wait_until(Millis when, bool for_input) {
  timespec ts = timespec_of(when - now());
  pollfd p{in_, POLLIN, 0};
  int r = ppoll(for_input ? &p : nullptr, for_input ? 1 : 0, when == kForever ? nullptr : &ts,
                &wait_signal_mask());
  if (r > 0 && p.revents != 0) read_input();
}

void TerminalDevice::read_input() {
  char buf[256];
  ssize_t n = ::read(in_, buf, sizeof buf);
  if (n > 0) {
    decoder_.feed(std::string_view(buf, static_cast<size_t>(n)));
    esc_deadline_ = now() + kEscTimeout;
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // The terminal is gone (hung up or closed): end as a hang-up does.
  restore();
  signal(SIGHUP, SIG_DFL);
  raise(SIGHUP);
  _exit(128 + SIGHUP);
}

std::optional<std::string> TerminalDevice::take_decoded_key() {
  if (too_small_) return std::nullopt;  // keys wait until the screen can be seen
  for (;;) {
    auto k = decoder_.next();
    if (!k) {
      if (!decoder_.waiting() || now() < esc_deadline_) return std::nullopt;
      decoder_.stop_waiting();
      continue;
    }
    if (!k->refused) return k->text;
    bell();
  }
}

std::optional<std::string> TerminalDevice::read_key(Millis timeout) {
  Millis deadline = timeout == kForever ? kForever : now() + timeout;
  for (bool first = true;; first = false) {
    handle_events();
    if (auto k = take_decoded_key()) return k;
    if (!first && now() >= deadline) return std::nullopt;
    wait_until(next_wake(deadline, true), !too_small_);
  }
}

void TerminalDevice::sleep_until(Millis when) {
  for (;;) {
    handle_events();
    if (now() >= when) return;
    wait_until(next_wake(when, false), false);  // keys typed meanwhile stay in the terminal's queue
  }
}

void TerminalDevice::bell() { send("\a"); }

// A terminal has no speaker: the tone is the bell, once.
void TerminalDevice::tone(int, int) { bell(); }

Millis TerminalDevice::now() {
  return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace testbank
