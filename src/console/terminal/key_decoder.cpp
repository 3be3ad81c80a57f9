#include "console/terminal/key_decoder.h"

#include <vector>

#include "base/cp437.h"
#include "console/keys.h"
#include "console/terminal/key_table.h"

namespace testbank::terminal {

namespace {

constexpr char kEsc = '\x1b';
constexpr size_t kLongestSequence = 32;  // longer "sequences" are noise

// One step of decoding from the start of the held bytes.
struct Step {
  bool complete = false;  // false: more bytes are needed
  size_t used = 0;        // bytes taken (the key's, or those dropped)
  std::optional<DecodedKey> key;
  bool rest_follows = false;  // a sequence too long to hold: its rest is still to come
};

Step need_more() { return {}; }
Step dropped(size_t used) { return {true, used, std::nullopt}; }
Step too_long(size_t used) { return {true, used, std::nullopt, true}; }
Step typed(size_t used, std::string text) { return {true, used, DecodedKey{std::move(text)}}; }
Step refused(size_t used) { return {true, used, DecodedKey{"", true}}; }
Step typed(size_t used, const std::optional<std::string>& text) {
  return text ? typed(used, *text) : dropped(used);
}

bool is_param_byte(unsigned char c) { return c >= 0x30 && c <= 0x3F; }
bool is_intermediate(unsigned char c) { return c >= 0x20 && c <= 0x2F && c != '$'; }
// '$' is an intermediate by the standard, but rxvt ends Shift+key with it.
bool is_final(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || c == '$'; }

// "1;5" -> {1, 5}; empty fields are 0. Nothing for private forms ("?1").
std::optional<std::vector<int>> parse_params(std::string_view p) {
  std::vector<int> out{0};
  for (char c : p) {
    if (c == ';') {
      out.push_back(0);
    } else if (c >= '0' && c <= '9') {
      if (out.back() > 9999) return std::nullopt;
      out.back() = out.back() * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// xterm's modifier parameter m stands for the modifier bits m - 1.
unsigned modifiers_of(const std::vector<int>& params) {
  return params.size() > 1 && params[1] > 1 ? static_cast<unsigned>(params[1] - 1) : 0;
}

unsigned rxvt_modifiers(char final) {
  switch (final) {
    case '^': return kCtrl;
    case '$': return kShift;
    case '@': return kCtrl | kShift;
    default: return 0;
  }
}

std::optional<std::string> csi_key(std::string_view params, char final, unsigned mods) {
  auto p = parse_params(params);
  if (!p) return std::nullopt;
  mods |= modifiers_of(*p);
  std::optional<TermKey> key;
  if (final == '~' || rxvt_modifiers(final)) {
    mods |= rxvt_modifiers(final);
    key = csi_number_key((*p)[0]);
  } else if ((*p)[0] <= 1) {
    key = csi_letter_key(final, mods);
  }
  return key ? key_text(*key, mods) : std::nullopt;
}

// s[at] is the byte after ESC [.
Step decode_csi(std::string_view s, size_t at, unsigned mods, bool timed_out) {
  if (at < s.size() && s[at] == '[') {  // Linux console F1-F5: ESC [ [ A
    if (at + 1 >= s.size()) return timed_out ? dropped(s.size()) : need_more();
    if (!is_final(s[at + 1])) return dropped(at + 1);  // broken off: the next byte starts anew
    auto key = linux_function_key(s[at + 1]);
    return typed(at + 2, key ? key_text(*key, mods) : std::nullopt);
  }
  size_t end = at;
  while (end < s.size() && is_param_byte(s[end])) ++end;
  size_t params_end = end;
  while (end < s.size() && is_intermediate(s[end])) ++end;
  if (end >= s.size()) {
    if (timed_out) return dropped(s.size());
    return end >= kLongestSequence ? too_long(s.size()) : need_more();
  }
  if (!is_final(s[end])) return dropped(end);  // broken off: the next byte starts anew
  if (params_end != end) return dropped(end + 1);  // intermediates: not a key
  return typed(end + 1, csi_key(s.substr(at, params_end - at), s[end], mods));
}

// s[at] is the byte after ESC O; old xterms put a modifier digit there.
Step decode_ss3(std::string_view s, size_t at, unsigned mods, bool timed_out) {
  size_t end = at;
  while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
  if (end >= s.size()) {
    if (!timed_out && end < kLongestSequence) return need_more();
    if (end == at && mods == 0) return typed(at, alt_key_text('O'));  // it was Alt+O
    return timed_out ? dropped(s.size()) : too_long(s.size());
  }
  if (!is_final(s[end])) {  // broken off: the next byte starts anew
    if (end == at && mods == 0) return typed(at, alt_key_text('O'));
    return dropped(end);
  }
  auto p = parse_params("1;" + std::string(s.substr(at, end - at)));
  if (!p) return dropped(end + 1);
  if (end > at) mods |= modifiers_of(*p);
  if (auto pad = keypad_key(s[end], mods)) return pad->text ? typed(end + 1, *pad->text) : dropped(end + 1);
  auto key = ss3_key(s[end], mods);
  return typed(end + 1, key ? key_text(*key, mods) : std::nullopt);
}

Step decode_escape(std::string_view s, bool timed_out) {
  if (s.size() == 1) return timed_out ? typed(1, key::esc) : need_more();
  unsigned char c = s[1];
  if (c == '[') return decode_csi(s, 2, 0, timed_out);
  if (c == 'O') return decode_ss3(s, 2, 0, timed_out);
  if (c == kEsc) {  // rxvt sends Alt+key as ESC before the key's sequence
    if (s.size() == 2) return timed_out ? typed(1, key::esc) : need_more();
    if (s[2] == '[') return decode_csi(s, 3, kAlt, timed_out);
    if (s[2] == 'O') return decode_ss3(s, 3, kAlt, timed_out);
    return typed(1, key::esc);
  }
  auto alt = alt_key_text(c);
  // Esc followed by a control key or a non-ASCII character: the Esc key,
  // then that key.
  if (!alt && (c < 0x20 || c >= 0x80)) return typed(1, key::esc);
  return typed(2, alt);
}

// The length a UTF-8 lead byte announces (1 for a byte that leads nothing).
size_t utf8_length(unsigned char lead) {
  return lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// A typed character outside ASCII: its CP437 byte, or refused.
Step decode_utf8(std::string_view s, bool timed_out) {
  size_t n = utf8_length(s[0]), have = 1;
  while (have < n && have < s.size() && is_continuation(s[have])) ++have;
  if (have < n && have == s.size() && !timed_out) return need_more();
  size_t used = 0;
  long cp = next_utf8(s, used);
  int byte = cp < 0 ? -1 : unicode_to_cp437(static_cast<char32_t>(cp));
  // A glyph in a control position would arrive as a control key: refuse it.
  if (byte < 0x20 || byte == 0x7F) return refused(used);
  return typed(used, std::string(1, static_cast<char>(byte)));
}

Step decode(std::string_view s, bool timed_out) {
  unsigned char c = s[0];
  if (c == kEsc) return decode_escape(s, timed_out);
  if (c == 0x7F || c == '\b') return typed(1, key::backspace);
  if (c == 0) return dropped(1);  // NUL alone would look like half an extended key
  if (c < 0x80) return typed(1, std::string(1, static_cast<char>(c)));
  return decode_utf8(s, timed_out);
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes) {
  buffer_.append(bytes);
  timed_out_ = false;
}

void KeyDecoder::stop_waiting() {
  timed_out_ = true;
  skipping_ = false;
}

// The rest of a sequence that was too long to hold: its parameter and
// intermediate bytes and its final byte go, exactly as when the whole
// sequence came in one read. Any other byte ends it and is decoded.
void KeyDecoder::skip_rest_of_sequence() {
  size_t n = 0;
  while (n < buffer_.size() && is_param_byte(buffer_[n])) ++n;
  while (n < buffer_.size() && is_intermediate(buffer_[n])) ++n;
  if (n < buffer_.size()) {
    skipping_ = false;
    if (is_final(buffer_[n])) ++n;
  }
  buffer_.erase(0, n);
}

std::optional<DecodedKey> KeyDecoder::next() {
  if (skipping_) skip_rest_of_sequence();
  while (!buffer_.empty()) {
    Step step = decode(buffer_, timed_out_);
    if (!step.complete) return std::nullopt;
    buffer_.erase(0, step.used);
    skipping_ = step.rest_follows;
    if (buffer_.empty()) timed_out_ = false;
    if (step.key) return step.key;
  }
  return std::nullopt;
}

}  // namespace testbank::terminal
