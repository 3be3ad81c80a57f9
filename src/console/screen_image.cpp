#include "console/screen_image.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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

// Only the program's own working directory is watched: it stays the
// directory it is while the program runs, where a directory named by a
// longer path could be swapped for another by a change to a folder above
// it, which the watch would never hear of.
void ImageLibrary::take_changes() {
  if (!watch_started_) {
    watch_started_ = true;
    if (workdir_ == ".") watch_.start(workdir_);
  }
  if (kept_.empty()) return;
  const ImageWatch::Changes changes = watch_.look();
  auto listed = [](const auto& list, const auto& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
  };
  for (auto& [name, k] : kept_)
    if (changes.all || listed(changes.names, name) || (k.file_watch >= 0 && listed(changes.files, k.file_watch)))
      k.changed = true;
}

// Without the watch, the working directory's file is looked at on every
// show, since a user may put one there or replace it at any time; the data
// directories belong to the build or the install and are read once.
bool ImageLibrary::unchanged(const Kept& k) const {
  if (k.watched && watch_.watching()) return !k.changed;
  struct stat now {};
  bool in_workdir = ::stat(k.workdir_file.c_str(), &now) == 0;
  return in_workdir ? k.from_workdir && same_file_state(k.identity, now) : !k.from_workdir;
}

// The file is watched before it is read, so that a change made while it
// is read is told too. An image reached through a symbolic link is not
// watched: its target may be replaced in a directory the watch never sees.
ImageLibrary::Kept ImageLibrary::read_kept(const std::string& name) {
  Kept fresh;
  fresh.workdir_file = (workdir_ / name).string();
  struct stat st {};
  const bool in_workdir = ::stat(fresh.workdir_file.c_str(), &st) == 0;
  std::filesystem::path file = in_workdir ? workdir_ / name : find(name);
  fresh.from_workdir = file == workdir_ / name;
  if (!fresh.from_workdir) {
    fresh.watched = watch_.watching();
  } else if (::lstat(fresh.workdir_file.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
    fresh.file_watch = watch_.watch_file(file);
    fresh.watched = fresh.file_watch >= 0;
  }
  fresh.image = read_image(file, fresh.identity);
  ++files_read_;
  return fresh;
}

const ScreenImage& ImageLibrary::load(const std::string& name) {
  take_changes();
  auto kept = kept_.find(name);
  if (kept != kept_.end()) {
    if (unchanged(kept->second)) return kept->second.image;
    kept_.erase(kept);
  }
  return kept_.insert_or_assign(name, read_kept(name)).first->second.image;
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
