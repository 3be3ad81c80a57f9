#pragma once
// One item of a printed line.
#include <string>
#include <variant>

namespace testbank {

// A text or a whole number (written in the number display form).
using PrintItem = std::variant<std::string, double>;

}  // namespace testbank
