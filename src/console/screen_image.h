#pragma once
// Screen image files: a 7-byte header (kind mark, segment, offset, length,
// 16-bit little-endian) and the bytes to place on the colour text page.
#include <filesystem>
#include <string>
#include <vector>

#include "console/screen.h"

namespace testbank {

inline constexpr int kImageHeaderSize = 7;
inline constexpr unsigned kTextPageSegment = 0xB800;

// Where image files are looked up: the working directory first, then the
// data directories the build or the install put them in.
class ImageLibrary {
 public:
  explicit ImageLibrary(std::filesystem::path workdir = ".",
                        std::vector<std::filesystem::path> data_dirs = {})
      : workdir_(std::move(workdir)), data_dirs_(std::move(data_dirs)) {}
  std::filesystem::path find(const std::string& name) const;

 private:
  std::filesystem::path workdir_;
  std::vector<std::filesystem::path> data_dirs_;
};

// Loads the image onto the screen. Cursor and colours are left alone, and so
// is every cell the image does not cover. Bytes that would land outside the
// 4000 shown bytes of the page are dropped. Throws RuntimeFailure.
void show_screen_image(Screen& screen, const std::filesystem::path& file);

// Builds image file bytes for a full page (used by the image compiler and tests).
std::vector<unsigned char> make_image_bytes(const Screen& screen);

}  // namespace testbank
