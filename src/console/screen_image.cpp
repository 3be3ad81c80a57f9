#include "console/screen_image.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/file_state.h"
#include "base/runtime_failure.h"

namespace testbank {

namespace {

unsigned word_at(const unsigned char* p) { return p[0] | (p[1] << 8); }

std::string where_of(const std::string& name) { return "show_screen_image " + name; }

// Closes the descriptor on every way out.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Reads up to n bytes; fewer only at the end of the file.
size_t read_up_to(int fd, unsigned char* into, size_t n, const std::string& where) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::read(fd, into + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) throw RuntimeFailure(file_error_message(errno), where);
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return got;
}

// Opens without waiting (a named pipe with no writer would hang a plain
// open) and accepts regular files only. `identity` gets the file's stat.
int open_image(const std::filesystem::path& file, struct stat& identity, const std::string& where) {
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw RuntimeFailure(file_error_message(errno), where);
  Fd guard{fd};
  if (::fstat(fd, &identity) != 0) throw RuntimeFailure(file_error_message(errno), where);
  if (!S_ISREG(identity.st_mode)) throw RuntimeFailure("Bad file name", where);
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  guard.fd = -1;
  return fd;
}

ScreenImage read_open_image(int fd, const std::string& where) {
  ScreenImage image;
  unsigned char header[kImageHeaderSize];
  if (read_up_to(fd, header, kImageHeaderSize, where) != kImageHeaderSize) return image;
  long linear = static_cast<long>(word_at(header + 1)) * 16 + word_at(header + 3);
  image.page_offset = linear - static_cast<long>(kTextPageSegment) * 16;
  unsigned length = word_at(header + 5);
  image.data.resize(length);
  size_t got = read_up_to(fd, image.data.data(), length, where);
  image.data.resize(got);
  image.complete = got == length;
  return image;
}

ScreenImage read_image(const std::filesystem::path& file, struct stat& identity) {
  std::string where = where_of(file.filename().string());
  Fd f{open_image(file, identity, where)};
  return read_open_image(f.fd, where);
}

}  // namespace

ScreenImage read_screen_image(const std::filesystem::path& file) {
  struct stat identity {};
  return read_image(file, identity);
}

void place_screen_image(Screen& screen, const ScreenImage& image, const std::string& name) {
  screen.put_page_bytes(image.page_offset, image.data.data(), image.data.size());
  if (!image.complete) throw RuntimeFailure("Bad file mode", where_of(name));
}

void show_screen_image(Screen& screen, const std::filesystem::path& file) {
  place_screen_image(screen, read_screen_image(file), file.filename().string());
}

std::filesystem::path ImageLibrary::find(const std::string& name) const {
  std::error_code ec;
  if (std::filesystem::exists(workdir_ / name, ec)) return workdir_ / name;
  for (const auto& dir : data_dirs_)
    if (std::filesystem::exists(dir / name, ec)) return dir / name;
  return workdir_ / name;  // opening it reports the failure
}

// The working directory's file is looked at on every show, since a user may
// put one there or replace it at any time; the data directories belong to
// the build or the install and are read once.
const ScreenImage& ImageLibrary::load(const std::string& name) {
  auto kept = kept_.find(name);
  struct stat now {};
  if (kept != kept_.end()) {
    const Kept& k = kept->second;
    bool in_workdir = ::stat(k.workdir_file.c_str(), &now) == 0;
    if (in_workdir ? k.from_workdir && same_file_state(k.identity, now) : !k.from_workdir) return k.image;
    kept_.erase(kept);
  }
  bool in_workdir = ::stat((workdir_ / name).c_str(), &now) == 0;
  std::filesystem::path file = in_workdir ? workdir_ / name : find(name);
  Kept fresh;
  fresh.workdir_file = (workdir_ / name).string();
  fresh.from_workdir = file == workdir_ / name;
  fresh.image = read_image(file, fresh.identity);
  ++files_read_;
  return kept_.insert_or_assign(name, std::move(fresh)).first->second.image;
}

void ImageLibrary::show(Screen& screen, const std::string& name) {
  place_screen_image(screen, load(name), name);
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
