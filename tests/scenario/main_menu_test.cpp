/*
 * Runs the program with scripted keys and judges it by its screens, its sounds and how the run
 * ended. The images it loads each carry one letter, so a single cell at row 1, column 1 tells
 * which picture is up. Tests go through the intro themselves or call from_menu() first, and all
 * their keys must be queued before run().
 */
#include <gtest/gtest.h>

#include "console/keys.h"
#include "harness/images.h"
#include "support/scenario.h"

using namespace testbank;
using namespace testbank::testing;

namespace {

// Each image a different letter, so the test can tell which one is shown.
void write_marked_images(Scenario& s) {
  // The order sets the letters: the five ADVER pictures get a to e and KORVAST.MEN gets f. The
  // tests below rely on this, so a name added or moved changes what they must expect.
  const char* names[] = {"ADVER.001", "ADVER.002", "ADVER.003", "ADVER.004", "ADVER.005", "KORVAST.MEN"};
  char mark = 'a';
  for (const char* n : names) s.write_file(n, full_page_image(mark++, 0x1F));
}

}  // namespace

TEST(StartUp, ShowsTheIntroWithBellsThenTheMenu) {
  Scenario s;
  write_marked_images(s);
  s.press(" ");
  s.run();
  EXPECT_EQ(s.text(1, 1, 1), "f") << "the main menu image is shown";
  EXPECT_EQ(s.device().bells(), 4);
  ASSERT_EQ(s.device().tones().size(), 1u);
  EXPECT_EQ(s.device().tones()[0].hz, 2500);
  EXPECT_EQ(s.device().tones()[0].ticks, 2);
  for (char mark : {'a', 'b', 'c', 'd', 'e'}) EXPECT_TRUE(s.showed(1, 1, std::string(1, mark))) << mark;
}

TEST(StartUp, TheToneSoundsWithTheFifthPictureOnTheScreen) {
  Scenario s;
  write_marked_images(s);
  s.press(" ");
  s.run();
  ASSERT_EQ(s.device().tones().size(), 1u);
  // frames_shown is a count, so the picture up when the tone sounded is at index shown - 1. The
  // ASSERT_GT keeps a count of 0 from wrapping round to a huge index.
  size_t shown = s.device().tones()[0].frames_shown;
  ASSERT_GT(shown, 0u);
  EXPECT_EQ(s.device().frames()[shown - 1].at(1, 1).ch, 'e');
}

TEST(StartUp, KeysTypedDuringTheIntroAreKept) {
  Scenario s;
  write_marked_images(s);
  s.type("x3");  // the first ends the intro, the second leaves from the menu
  RunResult r = s.run();
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.status, 0);
}

TEST(MainMenu, QuitKeysEndWithABlankWhiteOnBlackScreen) {
  for (const char* k : {"3", "Q", "q"}) {
    Scenario s;
    write_marked_images(s);
    s.from_menu().type(k);
    RunResult r = s.run();
    EXPECT_TRUE(r.ended) << k;
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.row(1), std::string(80, ' '));
    EXPECT_EQ(s.screen().at(25, 80), (Cell{' ', 0x07}));
    EXPECT_EQ(s.screen().cursor_row(), 1);
    EXPECT_EQ(s.screen().cursor_col(), 1);
  }
}

TEST(MainMenu, OtherKeysBeepAndShowTheMenuAgain) {
  Scenario s;
  write_marked_images(s);
  s.from_menu().type("x").press(key::f(1)).press(key::home);
  RunResult r = s.run();
  EXPECT_FALSE(r.ended);
  // The 4 bells are those of the intro, as in the first start-up test; each of the three wrong
  // keys adds one.
  EXPECT_EQ(s.bells(), 4 + 3);
  EXPECT_EQ(s.text(1, 1, 1), "f");
}

TEST(MainMenu, MissingImageEndsWithTheFailureReport) {
  Scenario s;
  write_marked_images(s);
  std::filesystem::remove(s.dir() / "KORVAST.MEN");
  // The library is made anew after the file is gone, so it cannot hold an image read earlier.
  s.app().images = ImageLibrary(s.dir());
  s.from_menu();
  RunResult r = s.run();
  ASSERT_TRUE(r.failure);
  EXPECT_EQ(*r.failure, "File not found in show_screen_image KORVAST.MEN");
}
