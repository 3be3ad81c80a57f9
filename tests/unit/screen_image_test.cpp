#include <gtest/gtest.h>

#include <fstream>

#include "base/runtime_failure.h"
#include "console/screen_image.h"
#include "support/images.h"

using namespace testbank;
using namespace testbank::testing;

namespace {

class ImageFile : public ::testing::Test {
 protected:
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("testbank-image-" + std::to_string(::getpid()) + ".img");
  void write(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  void TearDown() override { std::filesystem::remove(path); }
  std::string failure_of(Screen& s) {
    try {
      show_screen_image(s, path);
    } catch (const RuntimeFailure& f) {
      return f.message;
    }
    return "";
  }
};

std::string cells(const std::string& chars, char attr) {
  std::string d;
  for (char c : chars) {
    d += c;
    d += attr;
  }
  return d;
}

}  // namespace

TEST_F(ImageFile, FullImageReplacesEveryCellButNotCursorOrColours) {
  Screen s;
  s.move_cursor(7, 9);
  s.set_colour(14, 0);
  write(full_page_image('#', 0x1F));
  EXPECT_EQ(failure_of(s), "");
  EXPECT_EQ(s.at(1, 1), (Cell{'#', 0x1F}));
  EXPECT_EQ(s.at(25, 80), (Cell{'#', 0x1F}));
  EXPECT_EQ(s.cursor_row(), 7);
  EXPECT_EQ(s.cursor_col(), 9);
  EXPECT_EQ(s.fg(), 14);
}

TEST_F(ImageFile, ShortImageCoversOnlyItsCellsAndTheMarkIsIgnored) {
  Screen s;
  s.move_cursor(1, 1);
  s.write_item("keep me");
  // Four cells from row 2, column 3 (offset (80 + 2) * 2), with a kind mark of 0.
  write(image_file(0xB800, 164, 8, cells("abcd", 0x4E), 0x00));
  EXPECT_EQ(failure_of(s), "");
  EXPECT_EQ(s.text(2, 3, 4), "abcd");
  EXPECT_EQ(s.at(2, 3).attr, 0x4E);
  EXPECT_EQ(s.text(1, 1, 7), "keep me");
  EXPECT_EQ(s.at(2, 7).ch, ' ');
}

TEST_F(ImageFile, BytesAfterTheLengthAreNotRead) {
  Screen s;
  write(image_file(0xB800, 0, 2, cells("ab", 0x07)));
  EXPECT_EQ(failure_of(s), "");
  EXPECT_EQ(s.text(1, 1, 2), "a ");
}

TEST_F(ImageFile, CutShortInsideItsDataShowsWhatWasThereThenBadFileMode) {
  Screen s;
  write(image_file(0xB800, 0, 4000, cells("xyz", 0x1F)));
  EXPECT_EQ(failure_of(s), "Bad file mode");
  EXPECT_EQ(s.text(1, 1, 4), "xyz ");
}

TEST_F(ImageFile, ShortHeaderIsBadFileMode) {
  Screen s;
  write(std::string("\xFD\x00\xB8", 3));
  EXPECT_EQ(failure_of(s), "Bad file mode");
}

TEST_F(ImageFile, MissingFileIsFileNotFound) {
  Screen s;
  EXPECT_EQ(failure_of(s), "File not found");
}

TEST_F(ImageFile, NothingIsWrittenOutsideTheShownPage) {
  Screen s;
  Screen before = s;
  // Page offsets 4000-4095 are not shown.
  write(image_file(0xB800, 4000, 96, std::string(96, 'z')));
  EXPECT_EQ(failure_of(s), "");
  EXPECT_EQ(s, before);
  // A length running past the page is clipped at its end.
  write(image_file(0xB800, 3996, 8, cells("pqrs", 0x70)));
  EXPECT_EQ(failure_of(s), "");
  EXPECT_EQ(s.text(25, 79, 2), "pq");
  // A load address before the page: only the bytes that land on it are shown.
  write(image_file(0xB7FF, 14, 4, cells("mn", 0x70)));  // B7FF:000E is 2 bytes before B800:0000
  EXPECT_EQ(failure_of(s), "");
  EXPECT_EQ(s.text(1, 1, 1), "n");
  // A segment far away (the whole length is off the page).
  write(image_file(0x0000, 0, 4, cells("kl", 0x70)));
  EXPECT_EQ(failure_of(s), "");
  EXPECT_EQ(s.text(1, 1, 1), "n");
}
