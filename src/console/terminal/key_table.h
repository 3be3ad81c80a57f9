#pragma once
// The one table from terminal keys to key texts: which key each xterm-family
// sequence names, and the PC scan code of each key with each modifier.
#include <optional>
#include <string>

namespace testbank::terminal {

// Keys without a character that terminals send as escape sequences.
enum class TermKey {
  up, down, right, left, home, end, ins, del, page_up, page_down, back_tab,
  f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
};

// Modifier bits, as in xterm's "1;m" parameter (m - 1).
enum Modifier : unsigned { kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8 };

// CSI ... final, for final bytes that name the key themselves (A-D, H, F,
// P-S, Z; rxvt's a-d are the shifted arrows).
std::optional<TermKey> csi_letter_key(char final, unsigned& implied_modifiers);
// CSI n ~ (and rxvt's n ^, n $, n @): the key numbered n.
std::optional<TermKey> csi_number_key(int n);
// SS3 final (ESC O x): A-D, H, F, P-S; rxvt's a-d are the Ctrl arrows.
std::optional<TermKey> ss3_key(char final, unsigned& implied_modifiers);
// The numeric keypad in application mode, SS3 final p-y (0-9), n (.), M
// (Enter) and the operator keys: the keys a PC keypad gives with Num Lock
// off (7 Home, 8 Up, 9 PgUp, 4 Left, 6 Right, 1 End, 2 Down, 3 PgDn, 0 Ins,
// . Del), Enter, and the operators as their characters. Keypad 5 gives no
// key. Nothing for finals that are not keypad keys.
struct KeypadKey {
  std::optional<std::string> text;  // nothing: the key gives no key text
};
std::optional<KeypadKey> keypad_key(char final, unsigned modifiers);
// Linux console ESC [ [ A-E: F1-F5.
std::optional<TermKey> linux_function_key(char final);

// The key text for a key with modifiers: NUL and the PC scan code. Nothing
// when the PC keyboard has no such combination.
std::optional<std::string> key_text(TermKey key, unsigned modifiers);
// Alt held with an ordinary key sent as ESC and the byte: NUL and the scan
// code of that key (Alt+A "\0\x1e"). Nothing for bytes without an Alt form.
std::optional<std::string> alt_key_text(unsigned char byte);

}  // namespace testbank::terminal
