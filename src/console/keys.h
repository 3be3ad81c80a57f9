#pragma once
// Key texts: one CP437 byte for an ordinary key, or NUL plus the PC scan
// code byte for a key without a character.
#include <cctype>
#include <string>

namespace testbank {

// The key (or typed word) is the given letter, in either case.
inline bool is_letter_key(const std::string& k, char letter) {
  return k.size() == 1 && (k[0] == std::toupper(letter) || k[0] == std::tolower(letter));
}

}  // namespace testbank

namespace testbank::key {

inline std::string extended(char scan) { return std::string(1, '\0') + scan; }
inline bool is_extended(const std::string& k) { return k.size() == 2 && k[0] == '\0'; }

inline const std::string enter = "\r";
inline const std::string backspace = "\b";
inline const std::string tab = "\t";
inline const std::string esc = "\x1b";
inline const std::string ctrl_c = "\x03";
inline const std::string up = extended('H');
inline const std::string down = extended('P');
inline const std::string left = extended('K');
inline const std::string right = extended('M');
inline const std::string home = extended('G');
inline const std::string end = extended('O');
inline const std::string page_up = extended('I');
inline const std::string page_down = extended('Q');
inline const std::string ins = extended('R');
inline const std::string del = extended('S');
inline const std::string ctrl_left = extended('s');
inline const std::string ctrl_right = extended('t');
inline const std::string ctrl_end = extended('u');
inline const std::string alt_f4 = extended('k');
inline const std::string alt_f6 = extended('m');
// F1-F10 are scan codes 0x3B-0x44; F11, F12 are 0x85, 0x86.
inline std::string f(int n) {
  return extended(static_cast<char>(n <= 10 ? 0x3A + n : 0x85 + (n - 11)));
}

}  // namespace testbank::key
