#include "console/screen_image.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "base/runtime_failure.h"

namespace testbank {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

unsigned word_at(const unsigned char* p) { return p[0] | (p[1] << 8); }

}  // namespace

std::filesystem::path ImageLibrary::find(const std::string& name) const {
  std::error_code ec;
  if (std::filesystem::exists(workdir_ / name, ec)) return workdir_ / name;
  for (const auto& dir : data_dirs_)
    if (std::filesystem::exists(dir / name, ec)) return dir / name;
  return workdir_ / name;  // opening it reports the failure
}

void show_screen_image(Screen& screen, const std::filesystem::path& file) {
  std::string where = "show_screen_image " + file.filename().string();
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(file.c_str(), "rb"));
  if (!f) throw RuntimeFailure(file_error_message(errno), where);
  if (std::filesystem::is_directory(file)) throw RuntimeFailure("Bad file name", where);

  unsigned char header[kImageHeaderSize];
  if (std::fread(header, 1, kImageHeaderSize, f.get()) != kImageHeaderSize)
    throw RuntimeFailure("Bad file mode", where);
  long linear = static_cast<long>(word_at(header + 1)) * 16 + word_at(header + 3);
  long page_offset = linear - static_cast<long>(kTextPageSegment) * 16;
  unsigned length = word_at(header + 5);

  std::vector<unsigned char> data(length);
  size_t got = std::fread(data.data(), 1, length, f.get());
  for (size_t i = 0; i < got; ++i) {
    long at = page_offset + static_cast<long>(i);
    if (at >= 0 && at < kRows * kCols * 2) screen.put_page_byte(static_cast<int>(at), data[i]);
  }
  if (got != length) throw RuntimeFailure("Bad file mode", where);
}

std::vector<unsigned char> make_image_bytes(const Screen& screen) {
  std::vector<unsigned char> out = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0xA0, 0x0F};  // B800:0000, 4000
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) {
      out.push_back(screen.at(r, c).ch);
      out.push_back(screen.at(r, c).attr);
    }
  return out;
}

}  // namespace testbank
