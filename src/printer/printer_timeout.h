#pragma once
// How long a printer may make no progress before it is a "Device timeout"
// fault, as the user sets it.
#include <chrono>

namespace testbank {

// TESTBANK_PRINTER_TIMEOUT, in seconds (a fraction allowed); unset or empty
// gives the default of 30 s. Throws std::invalid_argument for anything that
// is not a number of seconds from 0.001 to 86400.
std::chrono::milliseconds printer_timeout_from_environment();

}  // namespace testbank
