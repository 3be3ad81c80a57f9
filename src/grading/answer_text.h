#pragma once
// How a typed answer is read before it is compared with the key.
#include <string>
#include <string_view>
#include <vector>

namespace testbank {

// Without surrounding spaces and tabs.
std::string_view trimmed(std::string_view text);

// A true/false or multiple-choice answer as compared: trimmed, one trailing
// '.' dropped, in capitals ("b. " is "B").
std::string letter_answer(std::string_view cell);

// A fill-in blank as compared: trimmed, every run of spaces one space, in
// small letters (ASCII and the Latin-1 letters such as É).
std::string blank_answer(std::string_view text);

// The blanks of a cell or of the key, split at '|', each trimmed.
std::vector<std::string> split_blanks(std::string_view cell);

}  // namespace testbank
