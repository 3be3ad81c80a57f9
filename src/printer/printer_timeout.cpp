#include "printer/printer_timeout.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "printer/printer_port.h"

namespace testbank {

std::chrono::milliseconds printer_timeout_from_environment() {
  const char* text = std::getenv("TESTBANK_PRINTER_TIMEOUT");
  if (!text || !*text) return PrinterPort::kDefaultTimeout;
  char* end = nullptr;
  errno = 0;
  double seconds = std::strtod(text, &end);
  if (errno != 0 || end == text || *end != '\0' || !(seconds >= 0.001 && seconds <= 86400))
    throw std::invalid_argument("TESTBANK_PRINTER_TIMEOUT must be a number of seconds from 0.001 to 86400, not '" +
                                std::string(text) + "'");
  return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

}  // namespace testbank
