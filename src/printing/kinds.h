#pragma once
// The three question kinds as the printing sees them.
#include <string>

namespace testbank {

// True and false, multiple choice, fill in the blanks: the order of the
// kind blocks on a page and on an answer sheet.
inline const char* const kKinds[] = {"1", "2", "3"};

inline bool is_kind(const std::string& type) { return type == "1" || type == "2" || type == "3"; }

// An empty line 2 as stored: 72 spaces.
inline const std::string kEmptyLine2(72, ' ');

}  // namespace testbank
