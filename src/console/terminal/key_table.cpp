/*
 * Turns the parts of terminal key sequences into key texts in two stages. Final bytes or key
 * numbers are first matched to a TermKey, and that key with its modifier bits then selects a scan
 * code from a table indexed by the enum's value. Keypad operators and Enter skip the second stage
 * and give their text directly, and Alt with an ordinary byte has a table of its own. Nothing here
 * keeps state between calls, and an empty result means there is no such key or combination.
 */
#include "console/terminal/key_table.h"

#include <array>
#include <cctype>
#include <cstring>

#include "console/keys.h"

namespace testbank::terminal {

namespace {

// PC scan codes of a key alone and with Shift, Ctrl or Alt; 0 = none.
struct ScanCodes {
  unsigned char plain, shift, ctrl, alt;
};

// In TermKey order.
constexpr std::array<ScanCodes, 23> kScanCodes = {{
    {0x48, 0x48, 0x8D, 0x98},  // up
    {0x50, 0x50, 0x91, 0xA0},  // down
    {0x4D, 0x4D, 0x74, 0x9D},  // right
    {0x4B, 0x4B, 0x73, 0x9B},  // left
    {0x47, 0x47, 0x77, 0x97},  // home
    {0x4F, 0x4F, 0x75, 0x9F},  // end
    {0x52, 0x52, 0x92, 0xA2},  // ins
    {0x53, 0x53, 0x93, 0xA3},  // del
    {0x49, 0x49, 0x84, 0x99},  // page up
    {0x51, 0x51, 0x76, 0xA1},  // page down
    {0x0F, 0x0F, 0x00, 0x00},  // back tab (Shift+Tab)
    {0x3B, 0x54, 0x5E, 0x68},  // F1
    {0x3C, 0x55, 0x5F, 0x69},
    {0x3D, 0x56, 0x60, 0x6A},
    {0x3E, 0x57, 0x61, 0x6B},
    {0x3F, 0x58, 0x62, 0x6C},
    {0x40, 0x59, 0x63, 0x6D},
    {0x41, 0x5A, 0x64, 0x6E},
    {0x42, 0x5B, 0x65, 0x6F},
    {0x43, 0x5C, 0x66, 0x70},
    {0x44, 0x5D, 0x67, 0x71},  // F10
    {0x85, 0x87, 0x89, 0x8B},  // F11
    {0x86, 0x88, 0x8A, 0x8C},  // F12
}};

// Alt+key scan codes for the keys of the main block, by the byte they type.
struct AltCode {
  // Letters are held in lower case only, since alt_key_text folds the byte before comparing.
  char byte;
  unsigned char scan;
};
constexpr AltCode kAltCodes[] = {
    {'q', 0x10}, {'w', 0x11}, {'e', 0x12}, {'r', 0x13}, {'t', 0x14}, {'y', 0x15},
    {'u', 0x16}, {'i', 0x17}, {'o', 0x18}, {'p', 0x19}, {'[', 0x1A}, {']', 0x1B},
    {'a', 0x1E}, {'s', 0x1F}, {'d', 0x20}, {'f', 0x21}, {'g', 0x22}, {'h', 0x23},
    {'j', 0x24}, {'k', 0x25}, {'l', 0x26}, {';', 0x27}, {'\'', 0x28}, {'`', 0x29},
    {'\\', 0x2B}, {'z', 0x2C}, {'x', 0x2D}, {'c', 0x2E}, {'v', 0x2F}, {'b', 0x30},
    {'n', 0x31}, {'m', 0x32}, {',', 0x33}, {'.', 0x34}, {'/', 0x35},
    {'1', 0x78}, {'2', 0x79}, {'3', 0x7A}, {'4', 0x7B}, {'5', 0x7C}, {'6', 0x7D},
    {'7', 0x7E}, {'8', 0x7F}, {'9', 0x80}, {'0', 0x81}, {'-', 0x82}, {'=', 0x83},
    {'\x7f', 0x0E}, {'\b', 0x0E}, {'\r', 0x1C}, {'\t', 0xA5},
};

// The NUL test is needed because strchr also finds the string's terminator, which would index
// names one past the last key. names needs an entry for each character of keys.
std::optional<TermKey> key_at(const char* keys, const TermKey* names, char c) {
  if (c == '\0') return std::nullopt;
  const char* at = std::strchr(keys, c);
  if (!at) return std::nullopt;
  return names[at - keys];
}

// Runs parallel to kLetters: 'H' is at index 4, so it gives home. The first four entries also
// serve kRxvtArrows, so the arrows must stay in front.
constexpr TermKey kLetterNames[] = {TermKey::up, TermKey::down, TermKey::right, TermKey::left,
                                    TermKey::home, TermKey::end, TermKey::f1, TermKey::f2,
                                    TermKey::f3, TermKey::f4};
constexpr const char* kLetters = "ABCDHFPQRS";
constexpr const char* kRxvtArrows = "abcd";

}  // namespace

// implied is only added to, so modifiers the caller already holds survive and go on to key_text.
std::optional<TermKey> csi_letter_key(char final, unsigned& implied) {
  if (final == 'Z') return TermKey::back_tab;
  if (auto k = key_at(kRxvtArrows, kLetterNames, final)) {
    implied |= kShift;
    return k;
  }
  return key_at(kLetters, kLetterNames, final);
}

std::optional<TermKey> csi_number_key(int n) {
  switch (n) {
    case 1: case 7: return TermKey::home;
    case 2: return TermKey::ins;
    case 3: return TermKey::del;
    case 4: case 8: return TermKey::end;
    case 5: return TermKey::page_up;
    case 6: return TermKey::page_down;
    // Relies on f1 to f5 being consecutive in TermKey: 15 gives f1 + 4, which is f5. The numbering
    // skips 16 and 22, hence the separate ranges.
    case 11: case 12: case 13: case 14: case 15:
      return static_cast<TermKey>(static_cast<int>(TermKey::f1) + n - 11);
    case 17: case 18: case 19: case 20: case 21:
      return static_cast<TermKey>(static_cast<int>(TermKey::f6) + n - 17);
    case 23: return TermKey::f11;
    case 24: return TermKey::f12;
    default: return std::nullopt;
  }
}

std::optional<TermKey> ss3_key(char final, unsigned& implied) {
  if (auto k = key_at(kRxvtArrows, kLetterNames, final)) {
    // ESC O a thus becomes up with Ctrl, scan code 0x8D, where ESC [ a gives 0x48.
    implied |= kCtrl;
    return k;
  }
  return key_at(kLetters, kLetterNames, final);
}

// Two kinds of nothing: an empty outer optional lets decode_ss3 go on to ss3_key, while a
// KeypadKey without text makes it drop the sequence.
std::optional<KeypadKey> keypad_key(char final, unsigned modifiers) {
  // By final byte, p (keypad 0) to y (keypad 9).
  constexpr TermKey kDigitKeys[] = {TermKey::ins,       TermKey::end,  TermKey::down,
                                    TermKey::page_down, TermKey::left, TermKey::left /* 5 */,
                                    TermKey::right,     TermKey::home, TermKey::up,
                                    TermKey::page_up};
  if (final == 'u') return KeypadKey{};  // keypad 5: nothing, as with Num Lock off
  // 'w' is index 7, home. Index 5 is never read, as 'u' has returned above; it only keeps the
  // later digits in place.
  if (final >= 'p' && final <= 'y') return KeypadKey{key_text(kDigitKeys[final - 'p'], modifiers)};
  if (final == 'n') return KeypadKey{key_text(TermKey::del, modifiers)};
  if (final == 'M') return KeypadKey{std::string(key::enter)};
  constexpr const char* kOperatorFinals = "jklmoX";
  constexpr const char* kOperators = "*+,-/=";
  // A zero final is kept from strchr, which would match the terminator.
  if (const char* at = final ? std::strchr(kOperatorFinals, final) : nullptr)
    return KeypadKey{std::string(1, kOperators[at - kOperatorFinals])};
  return std::nullopt;
}

std::optional<TermKey> linux_function_key(char final) {
  if (final < 'A' || final > 'E') return std::nullopt;
  return static_cast<TermKey>(static_cast<int>(TermKey::f1) + (final - 'A'));
}

std::optional<std::string> key_text(TermKey key, unsigned modifiers) {
  const ScanCodes& s = kScanCodes[static_cast<size_t>(key)];
  // One column is chosen, with Ctrl before Alt or Meta, and those before Shift: Ctrl+Shift+F1
  // gives 0x5E, the same as Ctrl+F1.
  unsigned char scan = (modifiers & kCtrl)               ? s.ctrl
                       : (modifiers & (kAlt | kMeta))    ? s.alt
                       : (modifiers & kShift)            ? s.shift
                                                         : s.plain;
  // Back tab with Ctrl or Alt ends here.
  if (scan == 0) return std::nullopt;
  return key::extended(static_cast<char>(scan));
}

std::optional<std::string> alt_key_text(unsigned char byte) {
  // 'A' and 'a' both find 0x1E. Shifted punctuation such as '{' is not folded to its key, so it
  // finds nothing.
  char c = static_cast<char>(std::tolower(byte));
  for (const AltCode& a : kAltCodes)
    if (a.byte == c) return key::extended(static_cast<char>(a.scan));
  return std::nullopt;
}

}  // namespace testbank::terminal
