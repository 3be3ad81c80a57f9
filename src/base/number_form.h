#pragma once
#include <string>

namespace testbank {

// The number display form: a space (or "-"), the digits, one trailing space.
// 7 -> " 7 ", -1 -> "-1 ".
std::string number_form(double n);

}  // namespace testbank
