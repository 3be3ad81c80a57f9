/*
 * Formats a number rounded to a whole, halves away from zero, with a minus or space before and a
 * space after: -2.5 gives "-3 ".
 */
#include "console/number_form.h"

#include <cmath>

namespace testbank {

std::string number_form(double n) {
  long long whole = std::llround(std::fabs(n));
  return std::string(n < 0 ? "-" : " ") + std::to_string(whole) + " ";
}

}  // namespace testbank
