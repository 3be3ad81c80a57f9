#pragma once
// Bytes from the terminal to key texts. Pure: the device feeds what it read
// and, when an Esc has waited long enough with nothing after it, says so.
#include <optional>
#include <string>
#include <string_view>

namespace testbank::terminal {

struct DecodedKey {
  std::string text;      // the key text; empty when refused
  bool refused = false;  // a typed character with no CP437 form: ring the bell
  bool operator==(const DecodedKey&) const = default;
};

class KeyDecoder {
 public:
  void feed(std::string_view bytes);
  // The next whole key, or nothing until more bytes come. Unknown sequences
  // are dropped whole on the way.
  std::optional<DecodedKey> next();
  // Bytes are held that may be the start of a longer sequence (an Esc, a
  // partial CSI, part of a UTF-8 character), or the rest of a sequence too
  // long to hold is still to come.
  bool waiting() const { return !buffer_.empty() || skipping_; }
  // Nothing more came in time: what is held is taken as it stands (a lone
  // Esc is the Esc key, a partial sequence is dropped).
  void stop_waiting();

 private:
  void skip_rest_of_sequence();

  std::string buffer_;
  bool timed_out_ = false;
  bool skipping_ = false;  // dropping the rest of an over-long sequence
};

}  // namespace testbank::terminal
