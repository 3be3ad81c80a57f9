// The terminal key decoder fed bytes in reads of fuzzed lengths, with the
// Esc time-out between some of them. Every key text is a DOS key text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using testbank::terminal::KeyDecoder;
  KeyDecoder decoder;
  size_t i = 0;
  while (i < size) {
    // A length byte: the low 4 bits are how many bytes this read holds, the
    // top bit says whether the Esc time-out passes after it.
    uint8_t control = data[i++];
    size_t n = std::min<size_t>(control & 15, size - i);
    decoder.feed(std::string_view(reinterpret_cast<const char*>(data + i), n));
    i += n;
    if (control & 0x80) decoder.stop_waiting();
    while (auto key = decoder.next()) {
      const std::string& t = key->text;
      if (key->refused != t.empty()) std::abort();
      if (t.size() > 2 || (t.size() == 2 && t[0] != '\0')) std::abort();
    }
  }
  decoder.stop_waiting();
  while (decoder.next()) {
  }
  if (decoder.waiting()) std::abort();
  return 0;
}
