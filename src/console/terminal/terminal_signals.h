#pragma once
// Signals around the terminal: the handlers that give the terminal back on
// every way out (with write and tcsetattr alone, then the signal again), the
// suspend and resume pair, and the window-size flag.
#include <signal.h>
#include <termios.h>

#include <string_view>

namespace testbank::terminal {

// Remembers how to give the terminal back: the settings to restore on
// tty_fd and the bytes for out_fd that undo our screen modes. Arms
// restore_terminal_now().
void arm_terminal_restore(int tty_fd, int out_fd, const termios& saved, std::string_view leave_bytes);
// Remembers how the program takes the terminal (its modes and the bytes
// that set up its screen), so that a continue after a suspend takes it
// again at once.
void remember_terminal_take(const termios& raw, std::string_view enter_bytes);
// Gives the terminal back at once if it is armed, and disarms it. Safe in a
// signal handler. drop_input discards what was typed and not read.
void restore_terminal_now(bool drop_input);

// Installs the handlers; the window-size and resume signals stay blocked
// outside wait_for_input().
void install_terminal_signals();
void remove_terminal_signals();

// Set by the handlers, taken (and cleared) by the device.
bool take_resize_flag();
bool take_resume_flag();

// The signal mask a wait runs under: the window-size and resume signals let
// through, so a wait ends at once when one comes.
const sigset_t& wait_signal_mask();

}  // namespace testbank::terminal
