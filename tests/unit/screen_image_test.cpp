#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "base/runtime_failure.h"
#include "console/screen_image.h"
#include "harness/images.h"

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

TEST_F(ImageFile, OnlyARegularFileIsAnImageAndNothingWaitsOnIt) {
  // A named pipe with no writer would block a plain open for ever.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  Screen s;
  EXPECT_EQ(failure_of(s), "Bad file name");
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  EXPECT_EQ(failure_of(s), "Bad file name");
  std::filesystem::remove(path);
  Screen before = s;
  EXPECT_EQ([&] {
    try {
      show_screen_image(s, "/dev/zero");
    } catch (const RuntimeFailure& f) {
      return f.message;
    }
    return std::string();
  }(), "Bad file name");
  EXPECT_EQ(s, before);
}

namespace {

// How the library hears of changes: the watch on the program's working
// directory told by its signal, the same watch asked at every show (the
// signal blocked), or the working directory given as a path (a stat on
// every show).
enum class Heard { told, asked, by_path };

// A working directory and a data directory, each holding images by name.
// Each test runs each way the library can hear of changes.
class Library : public ::testing::TestWithParam<Heard> {
 protected:
  std::filesystem::path root = std::filesystem::temp_directory_path() /
                               ("testbank-library-" + std::to_string(::getpid()));
  std::filesystem::path work, data = root / "data";
  std::filesystem::path was_in = std::filesystem::current_path();
  ImageLibrary library;
  int works = 0;
  sigset_t mask_before{};
  bool watched() const { return GetParam() != Heard::by_path; }
  // A new, empty working directory and a library on it.
  void new_work() {
    work = root / ("work" + std::to_string(++works));
    std::filesystem::create_directories(work);
    if (watched()) std::filesystem::current_path(work);
    library = ImageLibrary(watched() ? std::filesystem::path(".") : work, {data});
  }
  void SetUp() override {
    sigset_t io;
    sigemptyset(&io);
    if (GetParam() == Heard::asked) sigaddset(&io, SIGIO);
    pthread_sigmask(SIG_BLOCK, &io, &mask_before);
    std::filesystem::create_directories(data);
    new_work();
  }
  void TearDown() override {
    pthread_sigmask(SIG_SETMASK, &mask_before, nullptr);
    std::filesystem::current_path(was_in);
    std::filesystem::remove_all(root);
  }
  static void put(const std::filesystem::path& file, char ch) {
    std::ofstream(file, std::ios::binary) << full_page_image(ch, 0x1F);
  }
  char shown(const std::string& name) {
    Screen s;
    library.show(s, name);
    return static_cast<char>(s.at(1, 1).ch);
  }
};

INSTANTIATE_TEST_SUITE_P(WorkingDirectory, Library, ::testing::Values(Heard::told, Heard::asked, Heard::by_path),
                         [](const auto& info) {
                           return info.param == Heard::told ? "WatchTold" : info.param == Heard::asked ? "WatchAsked" : "ByPath";
                         });

}  // namespace

TEST_P(Library, AnUnchangedImageIsShownFromMemory) {
  put(work / "A.000", 'a');
  put(data / "B.000", 'b');
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(shown("A.000"), 'a');
    EXPECT_EQ(shown("B.000"), 'b');
  }
  EXPECT_EQ(library.files_read(), 2);
}

TEST_P(Library, AFileReplacedBetweenTwoShowsIsReadAgain) {
  put(work / "A.000", 'a');
  EXPECT_EQ(shown("A.000"), 'a');
  put(work / "A.000", 'x');  // written over in place: same inode, new times
  EXPECT_EQ(shown("A.000"), 'x');
  put(root / "new", 'y');
  std::filesystem::rename(root / "new", work / "A.000");  // a new file moved in
  EXPECT_EQ(shown("A.000"), 'y');
  // One put in the working directory now wins over the data directory's.
  put(data / "B.000", 'b');
  EXPECT_EQ(shown("B.000"), 'b');
  put(work / "B.000", 'w');
  EXPECT_EQ(shown("B.000"), 'w');
  std::filesystem::remove(work / "B.000");
  EXPECT_EQ(shown("B.000"), 'b');
  // A file taken away is missing again, not shown from memory.
  std::filesystem::remove(work / "A.000");
  Screen s;
  EXPECT_THROW(library.show(s, "A.000"), RuntimeFailure);
}

// Every way a shown image can change shows the new one at the next show.
TEST_P(Library, AnImageChangedAnyWayIsShownNewAtTheNextShow) {
  const std::filesystem::path elsewhere = root / "elsewhere";
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"written over twice at once, the same size", [&] { put(work / "A.000", 'x'); put(work / "A.000", 'y'); }},
      {"written through another name of the file", [&] {
         std::filesystem::create_hard_link(work / "A.000", elsewhere / "A.000");
         put(elsewhere / "A.000", 'y');
       }},
      {"its mode changed and then written", [&] {
         std::filesystem::permissions(work / "A.000", std::filesystem::perms::owner_read,
                                      std::filesystem::perm_options::remove);
         std::filesystem::permissions(work / "A.000", std::filesystem::perms::owner_read,
                                      std::filesystem::perm_options::add);
         put(work / "A.000", 'y');
       }},
      {"a link through a link to a folder that is switched to another folder", [&] {
         std::filesystem::create_directories(elsewhere / "one");
         std::filesystem::create_directories(elsewhere / "two");
         put(elsewhere / "one" / "A.000", 'a');
         put(elsewhere / "two" / "A.000", 'y');
         std::filesystem::create_directory_symlink(elsewhere / "one", elsewhere / "current");
         std::filesystem::remove(work / "A.000");
         std::filesystem::create_symlink(elsewhere / "current" / "A.000", work / "A.000");
         EXPECT_EQ(shown("A.000"), 'a');
         std::filesystem::create_directory_symlink(elsewhere / "two", elsewhere / "next");
         std::filesystem::rename(elsewhere / "next", elsewhere / "current");
       }},
  };
  for (const auto& [what, change] : cases) {
    new_work();
    std::filesystem::remove_all(elsewhere);
    std::filesystem::create_directories(elsewhere);
    put(work / "A.000", 'a');
    EXPECT_EQ(shown("A.000"), 'a') << what;
    change();
    EXPECT_EQ(shown("A.000"), 'y') << what;
    EXPECT_EQ(shown("A.000"), 'y') << what;
  }
}

// Another program's write is heard of before that program can have told
// anyone it is done: here, before its end is seen.
TEST_P(Library, AnImageWrittenByAnotherProgramIsShownAtTheNextShow) {
  put(work / "A.000", 'a');
  EXPECT_EQ(shown("A.000"), 'a');
  for (char ch : {'x', 'y', 'z'}) {
    pid_t writer = ::fork();
    if (writer == 0) {
      put(work / "A.000", ch);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_EQ(shown("A.000"), ch);
  }
}

// The program's working directory is where it is, even moved; a directory
// given by its path is whatever that path names at each show.
TEST_P(Library, AWorkingDirectoryMovedAway) {
  put(work / "A.000", 'a');
  EXPECT_EQ(shown("A.000"), 'a');
  std::filesystem::rename(work, root / "moved");
  std::filesystem::create_directories(work);
  put(work / "A.000", 'y');
  EXPECT_EQ(shown("A.000"), watched() ? 'a' : 'y');
  put(root / "moved" / "A.000", 'm');
  EXPECT_EQ(shown("A.000"), watched() ? 'm' : 'y');
}

TEST_P(Library, AShortImageKeptInMemoryFailsOnEveryShow) {
  std::ofstream(work / "C.000", std::ios::binary) << image_file(0xB800, 0, 4000, "zz");
  for (int i = 0; i < 2; ++i) {
    Screen s;
    try {
      library.show(s, "C.000");
      ADD_FAILURE() << "no failure";
    } catch (const RuntimeFailure& f) {
      EXPECT_EQ(f.report(), "Bad file mode in show_screen_image C.000");
    }
    EXPECT_EQ(s.at(1, 1).ch, 'z');
  }
}
