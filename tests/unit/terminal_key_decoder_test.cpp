// The key decoder: terminal bytes, in whatever pieces they arrive, to key
// texts; the key table behind it; the terminal's colour abilities.
#include <gtest/gtest.h>

#include <vector>

#include "console/keys.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/terminal_caps.h"

using namespace testbank;
using terminal::DecodedKey;
using terminal::KeyDecoder;

namespace {

DecodedKey k(std::string text) { return DecodedKey{std::move(text)}; }
// A refused key has empty text but is still an entry in the result, so a test can tell a refusal
// from input that gave no key at all.
const DecodedKey kRefused{"", true};

// Feeds each read in turn and takes every key it completes. With
// `then_timeout` the Esc timeout passes after the last read.
std::vector<DecodedKey> decode(const std::vector<std::string>& reads, bool then_timeout = true) {
  KeyDecoder d;
  std::vector<DecodedKey> keys;
  auto drain = [&] {
    while (auto key = d.next()) keys.push_back(*key);
  };
  // Draining after each read, not once at the end, makes the decoder stop in the middle of a split
  // sequence and carry its state over to the next read.
  for (const auto& r : reads) {
    d.feed(r);
    drain();
  }
  // stop_waiting() settles what is still held: a lone Esc becomes the Esc key and an unfinished
  // sequence is dropped. The second drain is needed because that Esc only comes out of next()
  // afterwards.
  if (then_timeout) {
    d.stop_waiting();
    drain();
  }
  return keys;
}

// For failure messages: each key gets its own brackets, so the keys a and b read <a><b> while a
// single key ab reads <ab>.
std::string printable(const std::vector<DecodedKey>& keys) {
  std::string out;
  for (const auto& key : keys) {
    out += key.refused ? "<refused>" : "<";
    if (!key.refused) {
      for (unsigned char c : key.text) out += c >= 0x20 && c < 0x7F ? std::string(1, c) : "\\x" + std::to_string(c);
      out += ">";
    }
  }
  return out;
}

struct Case {
  const char* bytes;
  std::string key;
};

// The bytes must give exactly one key, so an extra key or a leftover typed as text fails the case
// too. They are C strings, so a case cannot contain a zero byte.
void expect_each(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    std::vector<DecodedKey> want = {k(c.key)};
    auto got = decode({c.bytes}, false);  // whole keys need no timeout
    EXPECT_EQ(got, want) << printable({k(c.bytes)}) << " gave " << printable(got);
  }
}

}  // namespace

TEST(KeyDecoder, OrdinaryAndControlKeys) {
  expect_each({{"a", "a"}, {"Z", "Z"}, {" ", " "}, {"\r", key::enter}, {"\t", key::tab},
               {"\x7f", key::backspace}, {"\b", key::backspace}, {"\x03", key::ctrl_c},
               {"\x0b", "\x0b"}});
}

TEST(KeyDecoder, CursorKeysInCsiSs3AndRxvtForms) {
  expect_each({
      {"\x1b[A", key::up}, {"\x1bOA", key::up}, {"\x1b[B", key::down}, {"\x1bOB", key::down},
      {"\x1b[C", key::right}, {"\x1bOC", key::right}, {"\x1b[D", key::left}, {"\x1bOD", key::left},
      {"\x1b[1~", key::home}, {"\x1b[H", key::home}, {"\x1bOH", key::home}, {"\x1b[7~", key::home},
      {"\x1b[4~", key::end}, {"\x1b[F", key::end}, {"\x1bOF", key::end}, {"\x1b[8~", key::end},
      {"\x1b[2~", key::ins}, {"\x1b[3~", key::del}, {"\x1b[5~", key::page_up},
      {"\x1b[6~", key::page_down},
  });
}

TEST(KeyDecoder, FunctionKeys) {
  // The numbers before ~ have gaps: F5 is 15 but F6 is 17, and F10 is 21 but F11 is 23, so a key's
  // number cannot be had by adding a constant. Esc [ [ and a letter is the Linux console's form.
  expect_each({
      {"\x1bOP", key::f(1)}, {"\x1b[11~", key::f(1)}, {"\x1b[[A", key::f(1)},
      {"\x1bOS", key::f(4)}, {"\x1b[14~", key::f(4)}, {"\x1b[15~", key::f(5)},
      {"\x1b[[E", key::f(5)}, {"\x1b[17~", key::f(6)}, {"\x1b[21~", key::f(10)},
      {"\x1b[23~", key::f(11)}, {"\x1b[24~", key::f(12)},
  });
}

TEST(KeyDecoder, ModifierForms) {
  // The modifier number is 1 plus Shift 1, Alt 2 and Ctrl 4. In Esc [1;3S the S means F4 and 3 is
  // 1 + 2, so Alt+F4; 5 is 1 + 4, so Ctrl. An extra Esc in front also means Alt.
  expect_each({
      {"\x1b[1;3S", key::alt_f4}, {"\x1b[14;3~", key::alt_f4}, {"\x1b\x1bOS", key::alt_f4},
      {"\x1b\x1b[14~", key::alt_f4}, {"\x1b[17;3~", key::alt_f6}, {"\x1b\x1b[17~", key::alt_f6},
      {"\x1b[1;5D", key::ctrl_left}, {"\x1bOd", key::ctrl_left}, {"\x1bO5D", key::ctrl_left},
      {"\x1b[1;5C", key::ctrl_right}, {"\x1bOc", key::ctrl_right},
      {"\x1b[1;5F", key::ctrl_end}, {"\x1b[4;5~", key::ctrl_end}, {"\x1b[8^", key::ctrl_end},
      {"\x1b[1;2D", key::left}, {"\x1b[d", key::left},  // Shift leaves an arrow an arrow
      {"\x1b[Z", key::extended('\x0f')},                  // Shift+Tab
  });
}

TEST(KeyDecoder, AltLetterIsEscPrefixedAndGivesTheScanCode) {
  // The literals before a and 1 are split because both are hex digits and would otherwise be read
  // as part of the \x escape.
  expect_each({{"\x1b" "a", key::extended('\x1e')}, {"\x1bQ", key::extended('\x10')},
               {"\x1bm", key::extended('\x32')}, {"\x1b" "1", key::extended('\x78')}});
}

TEST(KeyDecoder, LoneEscWaitsForTheTimeout) {
  EXPECT_TRUE(decode({"\x1b"}, false).empty());
  EXPECT_EQ(decode({"\x1b"}), std::vector{k(key::esc)});
  // Two Escs may also begin an Alt+function key, as in Esc Esc O S, so the timeout has to settle
  // them as two separate keys.
  EXPECT_EQ(decode({"\x1b\x1b"}), (std::vector{k(key::esc), k(key::esc)}));
  EXPECT_EQ(decode({"\x1b\x03"}), (std::vector{k(key::esc), k(key::ctrl_c)}));
  // An Esc, the timeout, then a letter: Esc and the letter, not Alt+letter.
  KeyDecoder d;
  d.feed("\x1b");
  EXPECT_FALSE(d.next());
  EXPECT_TRUE(d.waiting());
  d.stop_waiting();
  EXPECT_EQ(d.next(), k(key::esc));
  d.feed("a");
  EXPECT_EQ(d.next(), k("a"));
  EXPECT_FALSE(d.waiting());
}

TEST(KeyDecoder, SequencesSplitAcrossReads) {
  struct Split {
    std::vector<std::string> reads;
    std::vector<DecodedKey> keys;
  };
  const Split cases[] = {
      {{"\x1b", "[1;", "5D"}, {k(key::ctrl_left)}},
      {{"\x1b[", "A"}, {k(key::up)}},
      {{"\x1b[1", "7;3~"}, {k(key::alt_f6)}},
      {{"\x1bO", "S"}, {k(key::f(4))}},
      {{"\xc3", "\xa9"}, {k("\x82")}},  // é
      {{"\xe2\x95", "\x94"}, {k("\xc9")}},  // ╔
      {{"ab\x1b[", "Dc"}, {k("a"), k("b"), k(key::left), k("c")}},
  };
  // No timeout is applied here: every key has to come from the bytes alone, however they are cut.
  for (const Split& c : cases) EXPECT_EQ(decode(c.reads, false), c.keys) << printable(decode(c.reads));
}

TEST(KeyDecoder, UnknownSequencesAreDroppedWhole) {
  struct Drop {
    std::vector<std::string> reads;
    std::vector<DecodedKey> keys;
  };
  // A CSI sequence runs to its first byte from 0x40 to 0x7E: in Esc [1;5Xy the X closes it and
  // only y is typed. Esc O is both the start of an SS3 sequence and Alt+O, so a new Esc right
  // after it gives Alt+O; once a 5 has followed, it can only be a broken sequence and is dropped.
  const Drop cases[] = {
      {{"\x1b[99~x"}, {k("x")}},
      {{"\x1b[200~"}, {}},
      {{"\x1b[?1;2cq"}, {k("q")}},
      {{"\x1b[1;5Xy"}, {k("y")}},
      {{"\x1bO~z"}, {k("z")}},
      {{"\x1b[1\x1b[A"}, {k(key::up)}},  // broken off by a new sequence
      {{"\x1bO\x1b[A"}, {k(key::extended('\x18')), k(key::up)}},  // Alt+O, then a key
      {{"\x1bO5\x1b[B"}, {k(key::down)}},
      {{"\x1b[[\x1b[C"}, {k(key::right)}},
      {{"\x1b[1;"}, {}},                 // never finished
      {{"\x1b[1;", "x"}, {}},            // 'x' ends it as an unknown final
  };
  for (const Drop& c : cases) EXPECT_EQ(decode(c.reads), c.keys) << printable(decode(c.reads));

  KeyDecoder d;  // after the timeout drops a partial sequence, typing goes on
  d.feed("\x1b[1;");
  d.stop_waiting();
  EXPECT_FALSE(d.next());
  d.feed("x");
  EXPECT_EQ(d.next(), k("x"));
}

TEST(KeyDecoder, AnOverLongSequenceGivesNothingInOneReadOrSplit) {
  const std::string params(40, '1');
  const std::string csi = "\x1b[" + params + "~", ss3 = "\x1bO" + params + "A";
  for (const std::string& seq : {csi, ss3}) {
    EXPECT_EQ(decode({seq + "x"}), std::vector{k("x")}) << printable({k(seq)});
    // Each sequence is 43 bytes: Esc, [ or O, 40 digits and a final byte. Cutting at 42 leaves
    // only the final byte and x for the second read, so the decoder must remember between reads
    // that it is discarding.
    for (size_t cut : {3ul, 33ul, 36ul, seq.size() - 1})
      EXPECT_EQ(decode({seq.substr(0, cut), seq.substr(cut) + "x"}), std::vector{k("x")})
          << "cut at " << cut << " of " << printable({k(seq)});
    // The middle read is three digits with neither start nor end of the sequence; they must not be
    // typed.
    EXPECT_EQ(decode({seq.substr(0, 34), seq.substr(34, 3), seq.substr(37) + "x"}), std::vector{k("x")});
  }
  // The rest ends at a byte that cannot be part of it; that byte counts.
  EXPECT_EQ(decode({"\x1b[" + params, "12\x1b[A"}), std::vector{k(key::up)});
  EXPECT_EQ(decode({"\x1b[" + params, "\r"}), std::vector{k(key::enter)});
  // Nothing more in time: what is typed later is typed.
  KeyDecoder d;
  d.feed("\x1b[" + params);
  EXPECT_FALSE(d.next());
  // An over-long sequence still counts as unfinished, so waiting() stays true until the timeout is
  // reported.
  EXPECT_TRUE(d.waiting());
  d.stop_waiting();
  EXPECT_FALSE(d.next());
  EXPECT_FALSE(d.waiting());
  d.feed("12");
  EXPECT_EQ(d.next(), k("1"));
}

TEST(KeyDecoder, KeypadInApplicationModeGivesTheCursorKeys) {
  // The final letter is the keypad character plus 0x40: w is 0x77, so 0x37, the digit 7, which is
  // Home; j is 0x6A, so 0x2A, the asterisk. A 5 before the letter means Ctrl, as in the cursor key
  // forms.
  expect_each({
      {"\x1bOw", key::home}, {"\x1bOx", key::up}, {"\x1bOy", key::page_up},
      {"\x1bOt", key::left}, {"\x1bOv", key::right}, {"\x1bOq", key::end},
      {"\x1bOr", key::down}, {"\x1bOs", key::page_down}, {"\x1bOp", key::ins},
      {"\x1bOn", key::del}, {"\x1bOM", key::enter}, {"\x1bOj", "*"}, {"\x1bOk", "+"},
      {"\x1bOm", "-"}, {"\x1bOo", "/"}, {"\x1bO5t", key::ctrl_left},
  });
  EXPECT_EQ(decode({"\x1bOu" "a"}), std::vector{k("a")});  // keypad 5 gives no key
  EXPECT_EQ(decode({"1"}), std::vector{k("1")});           // a keypad sending digits: digits
}

TEST(KeyDecoder, Utf8TypingBecomesCp437OrIsRefused) {
  struct Typed {
    const char* bytes;
    std::vector<DecodedKey> keys;
  };
  // C3 A9 decodes to U+00E9, which is 0x82 in CP437. A malformed or unmappable character gives one
  // refusal, not one for each byte: the three bytes of the surrogate yield a single entry. When a
  // character is cut short, the byte that breaks it off is kept and typed, as the a after C3
  // shows.
  const Typed cases[] = {
      {"\xc3\xa9", {k("\x82")}},        // é
      {"\xc3\x84", {k("\x8e")}},        // Ä
      {"\xc2\xa3", {k("\x9c")}},        // £
      {"\xce\xb1", {k("\xe0")}},        // α
      {"\xe2\x82\xac", {kRefused}},     // € has no CP437 form
      {"\xe2\x98\xba", {kRefused}},     // ☺ would arrive as Ctrl+A
      {"\xf0\x9f\x98\x80", {kRefused}}, // an emoji
      {"\xff", {kRefused}},
      {"\xc0\xaf", {kRefused}},          // overlong form
      {"\x80" "b", {kRefused, k("b")}},   // a stray continuation byte
      {"\xc3" "a", {kRefused, k("a")}},    // cut short
      {"\xed\xa0\x80", {kRefused}},        // a surrogate
  };
  for (const Typed& c : cases) EXPECT_EQ(decode({c.bytes}), c.keys) << printable({k(c.bytes)});
}

TEST(TerminalCaps, FromTermAndItsTerminfoEntry) {
  struct Case {
    const char* term;
    int colours, bce;  // -2: no entry
    bool eight, linux_console, erases_in_colour;
  };
  // With an entry, 8 colours or none given (-1) sets eight_colours, while 16 and 256 do not.
  // Without an entry the name decides colour erasing: tmux-direct has it, but screen.xterm does
  // not, although xterm is part of its name.
  for (auto c : {Case{"linux", 8, 1, true, true, true}, Case{"vt100", -1, 0, true, false, false},
                 Case{"xterm", 8, 1, true, false, true}, Case{"screen", 8, 0, true, false, false},
                 Case{"screen-256color", 256, 0, false, false, false},
                 Case{"xterm-256color", 256, 1, false, false, true}, Case{"tmux-256color", 256, 1, false, false, true},
                 Case{"xterm-16color", 16, 1, false, false, true}, Case{"unknown-term", -2, -2, false, false, false},
                 Case{"tmux-direct", -2, -2, false, false, true}, Case{"screen.xterm", -2, -2, false, false, false}}) {
    auto caps = terminal::caps_for(c.term, {c.colours, c.bce});
    EXPECT_EQ(caps.eight_colours, c.eight) << c.term;
    EXPECT_EQ(caps.linux_console, c.linux_console) << c.term;
    EXPECT_EQ(caps.erases_in_colour, c.erases_in_colour) << c.term;
  }
}
