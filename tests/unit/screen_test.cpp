/*
 * Checks number formatting, the packing of two colours into one attribute byte, and how the screen
 * moves its cursor, wraps, scrolls and clears. Each screen test starts from a fresh Screen, places
 * the cursor, writes items or ends a line, then reads back the cursor, cells or runs of text. Rows
 * and columns count from 1, and after a full row the column rests at 81 until something moves it.
 */
#include <gtest/gtest.h>

#include "base/number_form.h"
#include "console/screen.h"

using namespace testbank;

TEST(NumberForm, SignDigitsAndTrailingSpace) {
  struct Case { double n; const char* text; };
  for (auto c : {Case{7, " 7 "}, Case{12, " 12 "}, Case{100, " 100 "}, Case{0, " 0 "},
                 Case{-1, "-1 "}, Case{9999999, " 9999999 "}})
    EXPECT_EQ(number_form(c.n), c.text) << c.n;
}

TEST(Attribute, ForegroundBackgroundAndBlink) {
  EXPECT_EQ(attribute_of(15, 1), 0x1F);
  EXPECT_EQ(attribute_of(14, 0), 0x0E);
  // 31 is 16 + 15: the 16 becomes the blink bit 0x80, 15 stays as the foreground and background 4
  // gives 0x40, together 0xCF.
  EXPECT_EQ(attribute_of(31, 4), 0xCF);
  EXPECT_EQ(attribute_of(4, 4), 0x44);
  EXPECT_EQ(attribute_of(16, 0), 0x80);
}

TEST(ScreenWriting, FullRowEndedMovesDownOneRowOnly) {
  Screen s;
  s.write_item(std::string(80, 'x'));
  EXPECT_EQ(s.cursor_col(), 81);
  s.end_line();
  EXPECT_EQ(s.cursor_row(), 2);
  EXPECT_EQ(s.cursor_col(), 1);
}

TEST(ScreenWriting, FitRuleEndsTheLineBeforeAnItemThatDoesNotFit) {
  Screen s;
  s.move_cursor(5, 78);
  s.write_item(" 12 ");  // 4 characters, 3 columns left
  EXPECT_EQ(s.text(6, 1, 4), " 12 ");
  EXPECT_EQ(s.text(5, 78, 3), "   ");
  Screen t;
  t.move_cursor(5, 1);
  t.write_item(std::string(85, 'y'));  // from column 1 the rule does not apply: it wraps
  EXPECT_EQ(t.text(6, 1, 5), "yyyyy");
}

TEST(ScreenWriting, EndingRow23LeavesTheScreenStill) {
  Screen s;
  s.move_cursor(1, 1);
  s.write_item("top");
  s.move_cursor(23, 1);
  s.write_item("last");
  s.end_line();
  EXPECT_EQ(s.cursor_row(), 24);
  EXPECT_EQ(s.text(1, 1, 3), "top");
}

TEST(ScreenWriting, EndingRow24Or25ScrollsRows1To24Only) {
  for (int row : {24, 25}) {
    Screen s;
    s.set_colour(7, 0);
    s.move_cursor(1, 1);
    s.write_item("gone");
    s.move_cursor(2, 1);
    s.write_item("up");
    s.move_cursor(25, 1);
    s.write_item("status");
    // The colours change only after the texts are written, so 0x1F in row 24 must come from ending
    // the line.
    s.set_colour(15, 1);
    s.move_cursor(row, 10);
    s.end_line();
    EXPECT_EQ(s.text(1, 1, 2), "up") << row;
    EXPECT_EQ(s.cursor_row(), 24);
    EXPECT_EQ(s.at(24, 1).attr, 0x1F) << "the new row 24 takes the current colours";
    EXPECT_EQ(s.text(25, 1, 6), row == 25 ? "status" : "status");
  }
}

TEST(ScreenWriting, ClearBlanksEveryRowInTheCurrentColours) {
  Screen s;
  s.move_cursor(25, 1);
  s.write_item("x");
  s.set_colour(7, 0);
  s.clear();
  EXPECT_EQ(s.at(25, 1), (Cell{' ', 0x07}));
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_col(), 1);
}
