// The GIFT reader over fuzzed bytes: whatever the file holds, it ends in
// items or a FormatError with a line, never a crash or a hang; and every
// question that fits a record survives the way out and back unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "interchange/gift_reader.h"
#include "interchange_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace testbank;
  std::string_view file(reinterpret_cast<const char*>(data), size);
  try {
    fuzz::check_round_trip(plan_import(read_gift(file), std::nullopt));
  } catch (const FormatError& e) {
    if (e.line < 1) __builtin_trap();
  }
  return 0;
}
