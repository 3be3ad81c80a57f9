#include "printer/printer_timeout.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "printer/printer_port.h"

namespace testbank {

namespace {

// Digits, optionally a point and more digits: "30", "0.5", "2.25". Nothing
// else (no sign, no spaces, no exponent, no hexadecimal), so that a value
// means the same to every reader of it.
bool plain_decimal(std::string_view text) {
  std::size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  auto digits = [](std::string_view part) {
    for (char c : part)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
  };
  bool fraction_ok = point == std::string_view::npos || !fraction.empty();
  return !whole.empty() && digits(whole) && fraction_ok && digits(fraction);
}

}  // namespace

std::chrono::milliseconds printer_timeout_from_environment() {
  const char* text = std::getenv("TESTBANK_PRINTER_TIMEOUT");
  if (!text || !*text) return PrinterPort::kDefaultTimeout;
  std::string_view value(text);
  double seconds = 0;
  bool read = plain_decimal(value) &&
              std::from_chars(value.data(), value.data() + value.size(), seconds).ptr == value.data() + value.size();
  if (!read || !(seconds >= 0.001 && seconds <= 86400))
    throw std::invalid_argument("TESTBANK_PRINTER_TIMEOUT must be a number of seconds from 0.001 to 86400, not '" +
                                std::string(text) + "'");
  return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

}  // namespace testbank
