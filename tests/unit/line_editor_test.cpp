/*
 * Runs the console's line input, key reading, pauses and printing on a scripted device that
 * supplies queued keys, counts bells and keeps its own clock. Keys are queued first, then the
 * console is called, then the text, the screen or the clock is checked. Tests that need just the
 * text and the bells go through edit(), which adds the final Enter; the others build their own
 * device and console. A script without Enter ends in ScriptExhausted, which some tests use to look
 * at the screen while input is still going on.
 */
#include <gtest/gtest.h>

#include "console/keys.h"
#include "console/text_console.h"
#include "harness/scripted_device.h"

using namespace testbank;
using testbank::testing::ScriptedDevice;

namespace {

struct Typed {
  std::string text;
  int bells;
};

// Runs line_input at (row, col) on keys, ending with Enter.
Typed edit(const std::vector<std::string>& keys, int row = 5, int col = 10) {
  ScriptedDevice dev;
  TextConsole con(dev);
  for (const auto& k : keys) dev.add_key(k);
  dev.add_key(key::enter);
  // The start column matters for keys that depend on a position: Tab is expected to count from the
  // start of the text, not from the edge of the screen.
  con.locate(row, col);
  std::string t = con.line_input();
  return {t, dev.bells()};
}

// One string stands for one key press, so typed text has to be split up. Extended keys stay whole
// as one longer string.
std::vector<std::string> chars(const std::string& s) {
  std::vector<std::string> v;
  for (char c : s) v.emplace_back(1, c);
  return v;
}

// Lets the tables join typed text and special keys in the order they are pressed. The first list
// is taken by value because it becomes the result.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

TEST(LineInput, EditingKeys) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    const char* text;
  };
  // Typing overwrites unless insert mode is on: after abc, two Lefts put the cursor on b, and X
  // replaces it to give aXc. Tab after ab adds six spaces to reach position 8 of the text. Any
  // character that is not a letter or digit in these cases, such as the hyphen in a-b, separates
  // words.
  const std::vector<Case> cases = {
      {"plain", chars("abc"), "abc"},
      {"backspace", chars("abc") + std::vector<std::string>{key::backspace}, "ab"},
      {"left then overwrite", chars("abc") + std::vector<std::string>{key::left, key::left} + chars("X"), "aXc"},
      {"insert mode", chars("abc") + std::vector<std::string>{key::home, key::ins} + chars("X"), "Xabc"},
      {"ctrl+r is insert", chars("abc") + std::vector<std::string>{key::home, "\x12"} + chars("X"), "Xabc"},
      {"a move switches insert off", chars("abc") + std::vector<std::string>{key::home, key::ins, key::right} + chars("X"), "aXc"},
      {"del", chars("abc") + std::vector<std::string>{key::home, key::del}, "bc"},
      {"right at the end adds a space", chars("ab") + std::vector<std::string>{key::right} + chars("c"), "ab c"},
      {"ctrl+end erases to the end", chars("abcdef") + std::vector<std::string>{key::left, key::left, key::left, key::ctrl_end}, "abc"},
      {"ctrl+e is ctrl+end", chars("abcdef") + std::vector<std::string>{key::home, "\x05"}, ""},
      {"esc erases the line", chars("abc") + std::vector<std::string>{key::esc} + chars("d"), "d"},
      {"ctrl+u is esc", chars("abc") + std::vector<std::string>{"\x15"}, ""},
      {"ctrl+k home, ctrl+n end", chars("bc") + std::vector<std::string>{"\x0b"} + chars("X") + std::vector<std::string>{"\x0e"} + chars("Y"), "XcY"},
      {"ctrl+left to previous word", chars("one two") + std::vector<std::string>{key::ctrl_left} + chars("T"), "one Two"},
      {"ctrl+b is ctrl+left", chars("one two") + std::vector<std::string>{"\x02", "\x02"} + chars("O"), "One two"},
      {"ctrl+right to next word", chars("one two") + std::vector<std::string>{key::home, key::ctrl_right} + chars("T"), "one Two"},
      {"ctrl+f is ctrl+right", chars("a-b") + std::vector<std::string>{key::home, "\x06"} + chars("B"), "a-B"},
      {"tab to a multiple of 8", chars("ab") + std::vector<std::string>{key::tab} + chars("c"), "ab      c"},
      {"spaces are kept", chars("  a  "), "  a  "},
      {"up and down are ignored", chars("a") + std::vector<std::string>{key::up, key::down} + chars("b"), "ab"},
      {"digits are word characters", chars("ab1 x2y") + std::vector<std::string>{key::ctrl_left} + chars("Z"), "ab1 Z2y"},
      // Insert mode stays on through deletions and Tab...
      {"del keeps insert", chars("abcd") + std::vector<std::string>{key::home, key::ins, key::del} + chars("X"), "Xbcd"},
      {"backspace keeps insert", chars("abc") + std::vector<std::string>{key::left, key::left, key::ins, key::backspace} + chars("X"), "Xbc"},
      {"tab keeps insert", chars("ab") + std::vector<std::string>{key::home, key::ins, key::tab} + chars("X"), "        Xab"},
      // ...and goes off with every move.
      {"ctrl+left switches insert off", chars("ab cd") + std::vector<std::string>{key::ins, key::ctrl_left} + chars("X"), "ab Xd"},
  };
  for (const auto& c : cases) EXPECT_EQ(edit(c.keys).text, c.text) << c.what;
}

TEST(LineInput, RefusedKeysBeep) {
  EXPECT_EQ(edit({"a", "\x01", "b"}).bells, 1) << "a control character";
  EXPECT_EQ(edit({"a", key::f(1)}).bells, 1) << "a function key";
  // A line holds at most 255 characters. Keys beyond that are dropped with a bell each, and the
  // text already typed stays as it was.
  std::vector<std::string> full(255, "x");
  Typed t = edit(full + chars("yz"));
  EXPECT_EQ(t.text, std::string(255, 'x'));
  EXPECT_EQ(t.bells, 2) << "the 256th and 257th characters";
  Typed r = edit(full + std::vector<std::string>{key::right});
  EXPECT_EQ(r.text, std::string(255, 'x'));
  EXPECT_EQ(r.bells, 1) << "Right at the end of a full line would add a 256th";
}

TEST(LineInput, EchoesInTheCurrentColoursAndEndsTheLine) {
  ScriptedDevice dev;
  TextConsole con(dev);
  for (auto k : chars("hi")) dev.add_key(k);
  dev.add_key(key::enter);
  con.set_colour(15, 0);
  con.locate(3, 46, false, 3, 7);
  EXPECT_EQ(con.line_input(), "hi");
  EXPECT_EQ(con.screen().text(3, 46, 2), "hi");
  // The foreground, 15, is in the low four bits of the attribute and the background, 0, in the
  // high four.
  EXPECT_EQ(con.screen().at(3, 46).attr, 0x0F);
  // Enter moves the cursor to the start of the row below, not back to column 46 where the input
  // began.
  EXPECT_EQ(con.screen().cursor_row(), 4);
  EXPECT_EQ(con.screen().cursor_col(), 1);
  EXPECT_FALSE(con.screen().cursor_shown()) << "hidden again after Enter";
}

TEST(LineInput, CursorShownWhileReadingInTheShapeOfTheMode) {
  ScriptedDevice dev;
  TextConsole con(dev);
  dev.add_key(key::ins);
  dev.add_key("a");
  con.locate(3, 1, false, 3, 7);
  // There is no Enter in the script, so the exception leaves line_input halfway and the screen
  // stays as it is during typing.
  try {
    con.line_input();
  } catch (const testbank::testing::ScriptExhausted&) {
  }
  EXPECT_TRUE(con.screen().cursor_shown());
  EXPECT_TRUE(con.screen().insert_shape());
  // Insert mode is a separate flag on the screen and does not replace the shape set by locate,
  // which is still there for the return to overwriting.
  EXPECT_EQ(con.screen().cursor_shape_first(), 3) << "the overwrite shape locate set";
  EXPECT_EQ(con.screen().cursor_shape_last(), 7);
}

// Esc and Ctrl+End leave nothing after the cursor, so only the cursor
// shape shows that they switch insert mode off.
TEST(LineInput, EscAndCtrlEndSwitchInsertModeOff) {
  // The braces need elements of one type, so the control characters are wrapped in std::string to
  // match the key constants.
  for (const std::string& k : {key::esc, key::ctrl_end, std::string("\x05"), std::string("\x15")}) {
    ScriptedDevice dev;
    TextConsole con(dev);
    // Left comes before Ins because a move after it would switch insert mode off by itself and
    // hide what k does.
    for (const std::string& typed : {std::string("a"), key::left, key::ins, k}) dev.add_key(typed);
    con.locate(3, 1, false, 3, 7);
    try {
      con.line_input();
    } catch (const testbank::testing::ScriptExhausted&) {
    }
    EXPECT_FALSE(con.screen().insert_shape()) << int(k.back());
  }
}

TEST(LineInput, EchoWrapsAtColumn80AndScrollsPastRow24) {
  // 25 characters at row 23, column 56 fill the row exactly: Enter ends on row 24.
  {
    ScriptedDevice dev;
    TextConsole con(dev);
    // Columns 56 to 80 are 25 cells. Filling the last one must not count as a line end of its own,
    // or Enter would move down twice; "top" still being in row 1 shows that nothing scrolled.
    for (int i = 0; i < 25; ++i) dev.add_key("a");
    dev.add_key(key::enter);
    con.screen().move_cursor(1, 1);
    con.print_text("top");
    con.locate(23, 56);
    con.line_input();
    EXPECT_EQ(con.screen().text(1, 1, 3), "top");
    EXPECT_EQ(con.screen().cursor_row(), 24);
  }
  // 26 characters pass onto row 24; Enter then scrolls rows 1-24 up by one.
  {
    ScriptedDevice dev;
    TextConsole con(dev);
    // The 26th character lands in row 24, column 1. Enter there has no row to move down to, so row
    // 2 moves to row 1, the full row 23 to row 22 and the single b to row 23. Row 25 is outside
    // the scrolled area and keeps its text.
    for (int i = 0; i < 26; ++i) dev.add_key("b");
    dev.add_key(key::enter);
    con.locate(2, 1);
    con.print_text("second");
    con.locate(25, 1);
    con.print_text("bottom", true);
    con.locate(23, 56);
    con.line_input();
    EXPECT_EQ(con.screen().text(1, 1, 6), "second");
    EXPECT_EQ(con.screen().text(22, 56, 25), std::string(25, 'b'));
    EXPECT_EQ(con.screen().text(23, 1, 1), "b");
    EXPECT_EQ(con.screen().text(25, 1, 6), "bottom");
    EXPECT_EQ(con.screen().cursor_row(), 24);
    EXPECT_EQ(con.screen().cursor_col(), 1);
  }
}

TEST(LineInput, CtrlCWritesBreakAndEndsTheProgram) {
  ScriptedDevice dev;
  TextConsole con(dev);
  dev.add_key("a");
  dev.add_key(key::ctrl_c);
  con.locate(10, 1);
  EXPECT_THROW(con.line_input(), BreakRequested);
  // The message follows directly after the echoed a, which is in column 1.
  EXPECT_EQ(con.screen().text(10, 2, 7), "*Break*");
}

TEST(Console, CapsLockSwapsTheCaseOfLetters) {
  ScriptedDevice dev;
  TextConsole con(dev);
  for (const char* k : {"q", "Q", "1"}) dev.add_key(k);
  // The keys were queued before this call, so the case is swapped when a key is read, not when it
  // arrives.
  con.caps_lock_on();
  EXPECT_EQ(con.wait_any_key(), "Q");
  EXPECT_EQ(con.wait_any_key(), "q");
  EXPECT_EQ(con.wait_any_key(), "1");
}

TEST(Console, WaitAnyKeyReturnsExtendedKeysWhole) {
  ScriptedDevice dev;
  TextConsole con(dev);
  dev.add_key(key::right);
  // The length is given because the string starts with a NUL byte and would otherwise be empty.
  EXPECT_EQ(con.wait_any_key(), std::string("\0M", 2));
}

// Screens wait in loops of polls, some of which redraw an image on every
// empty poll: an empty poll must sleep long enough for such a loop to idle,
// while a key that comes during it is returned the moment it comes.
TEST(Console, AnEmptyPollSleepsButAKeyEndsItAtOnce) {
  ScriptedDevice dev;
  TextConsole con(dev);
  EXPECT_EQ(con.poll_key(), "");
  // The time is read from the device's clock, which the empty poll has moved forward.
  EXPECT_GE(dev.now(), Millis{30});
  // The key is due 3 ms from now, well within the sleep of an empty poll, so the poll has to
  // return at that moment and not sleep to the end.
  dev.add_key("k", dev.now() + Millis{3});
  Millis asked = dev.now();
  EXPECT_EQ(con.poll_key(), "k");
  EXPECT_EQ(dev.now(), asked + Millis{3});
}

TEST(Console, PauseEndsEarlyOnAKeyPressedDuringItWithoutTakingIt) {
  ScriptedDevice dev;
  TextConsole con(dev);
  // pause counts in seconds, so without this key it would last until 2000 ms.
  dev.add_key("x", Millis{500});
  con.pause(2);
  EXPECT_EQ(dev.now(), Millis{500});
  // The key that ended the pause is still there for the next read.
  EXPECT_EQ(con.poll_key(), "x");
}

TEST(Console, AKeyAlreadyWaitingDoesNotShortenThePause) {
  ScriptedDevice dev;
  TextConsole con(dev);
  // With no time given the key is there from the start, so it does not count as pressed during the
  // pause, which runs its full 2000 ms.
  dev.add_key("x");
  con.pause(2);
  EXPECT_EQ(dev.now(), Millis{2000});
  EXPECT_EQ(con.poll_key(), "x");
}

TEST(Console, BeepHoldsTheProgramForAShortBell) {
  ScriptedDevice dev;
  TextConsole con(dev);
  con.locate(4, 4);
  con.beep();
  EXPECT_EQ(dev.bells(), 1);
  EXPECT_GE(dev.now(), Millis{150});
  // The bell must not move the cursor, since printing continues from there.
  EXPECT_EQ(con.screen().cursor_row(), 4);
}

TEST(Console, PrintNumberIsOneItemUnderTheFitRule) {
  ScriptedDevice dev;
  TextConsole con(dev);
  con.locate(1, 78);
  con.print_number(100);
  // The number with its spaces takes five cells, but from column 78 there are three left. It is
  // moved whole to the next row and not split.
  EXPECT_EQ(con.screen().text(2, 1, 5), " 100 ");
  con.locate(4, 1);
  // With true the cursor stays on the row, so the x follows right after the number's trailing
  // space, in column 4.
  con.print_number(7, true);
  con.print_text("x");
  EXPECT_EQ(con.screen().text(4, 1, 4), " 7 x");
}
