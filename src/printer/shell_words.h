#pragma once
// A command line split into words the way a POSIX shell splits them, with
// none of the shell's other powers.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testbank {

// Blanks (space, tab, newline) separate words; 'single quotes' keep every
// character; "double quotes" keep every character but let a backslash escape
// $ ` " \ and newline; outside quotes a backslash keeps the next character
// (a backslash-newline vanishes). Nothing is expanded and no character is an
// operator: $HOME, *, ; and | are ordinary characters. nullopt when a quote
// is left open or the text ends in a lone backslash.
std::optional<std::vector<std::string>> split_shell_words(std::string_view text);

}  // namespace testbank
