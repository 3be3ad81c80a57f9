// The compiled screen images: what the system writes over each image must
// find room, colours and empty fields where it expects them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/screen_image.h"

using namespace testbank;

namespace {

const std::filesystem::path kScreens = TESTBANK_TEST_SCREENS;

const char* const kImages[] = {"ADVER.001", "ADVER.002",   "ADVER.003", "ADVER.004",
                               "ADVER.005", "KORVAST.MEN", "TESTFILL.000", "ALTER.000",
                               "RETRIEVE.001", "RESET.000", "DISPLAY.001", "HELP.000",
                               "HELP.001", "PICKPRTR.000"};
// These images share one form layout, so a single table of positions checks them all. Each is also
// listed in kImages.
const char* const kForms[] = {"TESTFILL.000", "ALTER.000", "DISPLAY.001"};

Screen load(const std::string& name) {
  Screen s;
  show_screen_image(s, kScreens / name);
  return s;
}

// A run of cells: row, first column, width.
struct Cells {
  // Rows and columns count from 1.
  int row, col, width;
};

// Every cell of the run holds `ch` in colour fg/bg.
void expect_run(const Screen& s, const std::string& image, Cells run, char ch, int fg, int bg) {
  // The end column is excluded: {3, 46, 10} checks columns 46 to 55.
  for (int c = run.col; c < run.col + run.width; ++c) {
    Cell cell = s.at(run.row, c);
    EXPECT_EQ(cell.ch, static_cast<std::uint8_t>(ch)) << image << " at " << run.row << "," << c;
    EXPECT_EQ(cell.attr, attribute_of(fg, bg)) << image << " at " << run.row << "," << c;
  }
}

// The text has to stand within one row; a phrase broken over two rows is not found.
bool shows(const Screen& s, const std::string& text) {
  for (int r = 1; r <= kRows; ++r)
    if (s.row_text(r).find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(Artwork, EveryImageIsAFullTextPage) {
  for (const char* name : kImages) {
    std::ifstream in(kScreens / name, std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    // A text page is 25 rows of 80 cells at two bytes each, 4000 bytes, after 7 bytes of header.
    // The size has to be asserted first, because the next check takes the first 7 bytes and would
    // run past the end of a shorter file.
    ASSERT_EQ(bytes.size(), 7u + 4000u) << name;
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 7),
              (std::vector<unsigned char>{0xFD, 0x00, 0xB8, 0x00, 0x00, 0xA0, 0x0F}))
        << name;
  }
}

TEST(Artwork, FormsShowEmptyFieldsAndKeepTheMessageAreasPlain) {
  // Each entry is row, first column and width, so {19, 8, 20} is columns 8 to 27 of row 19. A
  // field that moves in one form has to move in the others too.
  const Cells fields[] = {{3, 46, 10},  {6, 5, 3},    {9, 5, 72},   {14, 5, 72},
                        {15, 5, 72},  {19, 8, 20},  {19, 32, 20}, {19, 56, 20},
                        {21, 70, 3},  {23, 8, 20},  {23, 32, 20}, {23, 56, 20}};
  // The one-cell runs at columns 69 and 73 of row 21 are the neighbours of the three-wide field at
  // column 70, so they pin its edges. The runs of 65 and 76 cells reach column 80.
  const Cells plain[] = {{10, 16, 65}, {11, 5, 76}, {12, 16, 65}, {6, 29, 28},
                       {21, 69, 1},  {21, 73, 1}};
  for (const char* name : kForms) {
    Screen s = load(name);
    for (Cells f : fields) expect_run(s, name, f, '_', 11, 1);
    for (Cells p : plain) expect_run(s, name, p, ' ', 15, 1);
  }
}

TEST(Artwork, TitleRowsLeaveRoomForTheCounters) {
  Screen entry = load("TESTFILL.000");
  // Only the colour is checked across the whole row, since its right part holds text.
  for (int c = 1; c <= kCols; ++c) EXPECT_EQ(entry.at(1, c).attr, attribute_of(14, 0)) << c;
  EXPECT_EQ(entry.text(1, 1, 29), std::string(29, ' '));  // "  RECORD # n  " from column 9
  // Columns 30 to 80 must hold something, but the wording is left open.
  EXPECT_NE(entry.text(1, 30, 51), std::string(51, ' '));

  Screen display = load("DISPLAY.001");
  // The runs of 25, 28 and 27 cells together cover all 80 columns of row 1.
  expect_run(display, "DISPLAY.001", {1, 1, 25}, ' ', 14, 0);
  EXPECT_EQ(display.text(1, 26, 28), "***** RETRIEVAL SCREEN *****");
  for (int c = 26; c <= 53; ++c) EXPECT_EQ(display.at(1, c).attr, attribute_of(14, 0)) << c;
  expect_run(display, "DISPLAY.001", {1, 54, 27}, ' ', 14, 0);
  for (int c = 1; c <= kCols; ++c) EXPECT_EQ(display.at(2, c).attr, attribute_of(14, 0)) << c;
  // The blank part starts at column 30; what stands in columns 1 to 29 is checked for colour only.
  expect_run(display, "DISPLAY.001", {2, 30, 51}, ' ', 14, 0);  // counter, then the FOR line
}

TEST(Artwork, DialogsHaveTheirInputBoxes) {
  Screen retrieve = load("RETRIEVE.001");
  expect_run(retrieve, "RETRIEVE.001", {15, 35, 10}, ' ', 15, 6);

  Screen reset = load("RESET.000");
  // These ten cells, columns 56 to 65, are checked for colour only, so they may hold characters.
  for (int c = 56; c < 66; ++c) EXPECT_EQ(reset.at(18, c).attr, attribute_of(15, 6)) << c;
  expect_run(reset, "RESET.000", {10, 16, 65}, ' ', 15, 1);  // the not-found message
  EXPECT_NE(reset.text(18, 1, 28), std::string(28, ' '));    // a prompt before the cursor
  EXPECT_EQ(reset.at(18, 29).ch, ' ');
}

TEST(Artwork, ScreensOfferTheirKeys) {
  struct Case {
    const char* image;
    std::vector<std::string> texts;
  };
  // The texts are fragments searched for in every row, so an image can be rearranged without
  // breaking this test as long as each fragment stays whole on a row.
  const Case cases[] = {
      {"KORVAST.MEN", {"ENTER QUESTIONS", "RETRIEVE QUESTIONS", "QUIT", "Q ALSO QUITS"}},
      {"ADVER.005", {"PRESS ANY KEY"}},
      {"HELP.000", {"BACK UP", "SAVE", "PRESS ANY KEY"}},
      {"HELP.001", {"PREVIOUS", "PRINT ALL", "PRESS ANY KEY"}},
      {"PICKPRTR.000", {"66-LINE", "54", "60-LINE", "48", "MAIN MENU", "QUIT"}},
      {"RETRIEVE.001", {"ALL QUESTIONS", "QUIT", "MAIN MENU"}},
      {"RESET.000", {"NEW TEST", "QUIT", "MAIN MENU"}},
  };
  for (const auto& c : cases) {
    Screen s = load(c.image);
    for (const auto& text : c.texts) EXPECT_TRUE(shows(s, text)) << c.image << ": " << text;
  }
}
