/*
 * Rounds to the nearest whole number, halves away from zero: -2.5 gives "-3 ".
 */
#include "base/number_form.h"

#include <cmath>

namespace testbank {

std::string number_form(double n) {
  long long whole = std::llround(std::fabs(n));
  std::string out(1, n < 0 ? '-' : ' ');
  out += std::to_string(whole);
  out += ' ';
  return out;
}

}  // namespace testbank
