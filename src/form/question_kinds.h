#pragma once
// The three question kinds: the code stored in the kind field, and the name
// the form's label and the printed headings are made from.
#include <string>
#include <string_view>

namespace testbank {

// True and false, multiple choice, fill in the blanks: also the order of the
// kind blocks on a page and on an answer sheet.
inline const char* const kKinds[] = {"1", "2", "3"};

inline bool is_kind(const std::string& code) { return code == "1" || code == "2" || code == "3"; }

// "TRUE AND FALSE", "MULTIPLE CHOICE", "FILL IN THE BLANKS"; "" for anything else.
inline std::string kind_name(const std::string& code) {
  if (code == "1") return "TRUE AND FALSE";
  if (code == "2") return "MULTIPLE CHOICE";
  if (code == "3") return "FILL IN THE BLANKS";
  return "";
}

// The label the forms show after the kind: the name and "!"; "" for anything
// but a kind.
inline std::string_view kind_label(std::string_view code) {
  if (code == "1") return "TRUE AND FALSE!";
  if (code == "2") return "MULTIPLE CHOICE!";
  if (code == "3") return "FILL IN THE BLANKS!";
  return "";
}

}  // namespace testbank
