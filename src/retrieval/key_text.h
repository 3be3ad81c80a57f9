#pragma once
// Small tests on key texts, shared by the retrieval screens.
#include <string>

#include "console/keys.h"

namespace testbank {

// The last character of a key text is one of the two: for an extended key
// (NUL, scan code) that is its scan code, so Right arrow ends in 'M'.
inline bool ends_in(const std::string& text, char a, char b) {
  return !text.empty() && (text.back() == a || text.back() == b);
}
inline bool moves_next(const std::string& key) { return ends_in(key, 'M', 'm'); }
inline bool moves_previous(const std::string& key) { return ends_in(key, 'K', 'k'); }

}  // namespace testbank
