#pragma once
// Screen image files: a 7-byte header (kind mark, segment, offset, length,
// 16-bit little-endian) and the bytes to place on the colour text page.
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "console/image_watch.h"
#include "console/screen.h"

namespace testbank {

inline constexpr int kImageHeaderSize = 7;
inline constexpr unsigned kTextPageSegment = 0xB800;

// What one image file held: where its bytes go on the text page and the
// bytes that were there. A file cut short keeps the bytes it had and is
// marked incomplete: showing it places them, then fails.
struct ScreenImage {
  long page_offset = 0;
  std::vector<unsigned char> data;
  bool complete = false;
};

// Reads an image file. Only a regular file is an image: anything else (a
// named pipe, a device, a directory) is "Bad file name" at once, without
// waiting on it. Throws RuntimeFailure when the file cannot be opened.
ScreenImage read_screen_image(const std::filesystem::path& file);

// Places the image's bytes on the screen. Cursor and colours are left alone,
// and so is every cell the image does not cover. Bytes that would land
// outside the 4000 shown bytes of the page are dropped. An incomplete image
// throws "Bad file mode" after its bytes are placed.
void place_screen_image(Screen& screen, const ScreenImage& image, const std::string& name);

// read_screen_image and place_screen_image in one step. Throws RuntimeFailure.
void show_screen_image(Screen& screen, const std::filesystem::path& file);

// Where image files are looked up: the working directory first (a user may
// put a changed image there), then the data directories the build or the
// install put them in. Images read are kept and shown again from memory
// while the file is unchanged, and a file replaced, written or put in the
// working directory between two shows is read again. When that is the
// program's working directory (".") it is watched (ImageWatch), so a show
// costs one look at the watch; where it is not or cannot be watched, and
// for an image reached through a symbolic link there, a show costs one
// stat of the working directory's file.
class ImageLibrary {
 public:
  explicit ImageLibrary(std::filesystem::path workdir = ".",
                        std::vector<std::filesystem::path> data_dirs = {})
      : workdir_(std::move(workdir)), data_dirs_(std::move(data_dirs)) {}
  std::filesystem::path find(const std::string& name) const;
  // show_screen_image of the named image. Throws RuntimeFailure.
  void show(Screen& screen, const std::string& name);
  // How many image files were read from disk so far.
  int files_read() const { return files_read_; }

 private:
  struct Kept {
    std::string workdir_file;  // where a copy in the working directory would be
    bool from_workdir = false;
    struct stat identity {};
    bool watched = false;  // the watch tells of every change to it
    int file_watch = -1;   // the watch on the working directory's file
    bool changed = false;  // the watch told of a change since it was read
    ScreenImage image;
  };
  const ScreenImage& load(const std::string& name);
  // Marks the kept images the watch tells changed.
  void take_changes();
  bool unchanged(const Kept& k) const;
  Kept read_kept(const std::string& name);

  std::filesystem::path workdir_;
  std::vector<std::filesystem::path> data_dirs_;
  std::map<std::string, Kept> kept_;
  ImageWatch watch_;
  bool watch_started_ = false;
  int files_read_ = 0;
};

// Builds image file bytes for a full page (used by the image compiler and tests).
std::vector<unsigned char> make_image_bytes(const Screen& screen);

}  // namespace testbank
