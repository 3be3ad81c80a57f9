// The record reader and the retrieval scan over a fuzzed TESTS.REC: the
// program is started, retrieves a name and is moved through the display by
// a few fuzzed keys. Whatever the file holds, the run ends in a screen, a
// failure report or the end of the key script; never a crash or a hang.
//
// Input: byte 0 = how many display keys follow (low 4 bits) and which name
// is retrieved (bit 4: the first record's name, else all records "?");
// then the display keys, each a byte picking one of kDisplayKeys; the rest
// is TESTS.REC.
#include <cctype>
#include <cstdint>
#include <string>

#include "app/dispatcher.h"
#include "base/runtime_failure.h"
#include "printer/printer_channel.h"
#include "fuzz_dir.h"
#include "session/app.h"
#include "harness/scripted_device.h"

namespace {

using namespace testbank;

const char* const kDisplayKeys[16] = {"n", "p", "a", "h", "#", "m", "q", "c",
                                      "\r", "\x1b", " ", "y", "\0H", "\0P", "\0I", "\0Q"};

std::string key_of(uint8_t b) {
  const char* k = kDisplayKeys[b % 16];
  return k[0] ? std::string(k) : std::string(k, 2);
}

// The name as typed: printable bytes only, letters in the other case
// because Caps Lock is on after start-up.
std::string typed_name(const uint8_t* bank, size_t size) {
  std::string name;
  for (size_t i = 0; i < size && i < 10; ++i) {
    unsigned char c = bank[i];
    if (c < 0x20 || c > 0x7E) continue;
    if (std::isalpha(c)) c = std::isupper(c) ? std::tolower(c) : std::toupper(c);
    name += static_cast<char>(c);
  }
  return name.empty() ? "?" : name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t keys = std::min<size_t>(data[0] & 15, size - 1);
  const uint8_t* bank = data + 1 + keys;
  size_t bank_size = size - 1 - keys;
  fuzz::write_fuzz_file("TESTS.REC", bank, bank_size);

  testing::ScriptedDevice device;
  device.add_key(" ");  // ends the intro
  device.add_key("2");  // retrieval
  std::string name = (data[0] & 16) ? typed_name(bank, bank_size) : "?";
  for (char c : name) device.add_key(std::string(1, c));
  device.add_key("\r");
  device.add_key("n");  // no test set-up
  for (size_t i = 0; i < keys; ++i) device.add_key(key_of(data[1 + i]));

  TextConsole console(device);
  App app(console, ImageLibrary(fuzz::fuzz_dir(), {TESTBANK_FUZZ_SCREENS}), fuzz::fuzz_dir(),
          make_printer_port("/dev/null"));
  try {
    run_dispatcher(app, {Op::start_up});
  } catch (const testing::ScriptExhausted&) {
  } catch (const RuntimeFailure& failure) {
    write_failure_report(app, failure);
  }
  return 0;
}
