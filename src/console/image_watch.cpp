#include "console/image_watch.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include "base/file_state.h"
#include "console/watch_signal.h"

namespace testbank {

namespace {

// Names coming, going or moving in the directory; the directory itself going.
constexpr std::uint32_t kDirectoryEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// A file's bytes or attributes changed, whichever name it was written through.
constexpr std::uint32_t kFileEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

ImageWatch::~ImageWatch() { stop(); }

ImageWatch::ImageWatch(ImageWatch&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      dir_watch_(other.dir_watch_),
      told_(other.told_),
      signals_seen_(other.signals_seen_) {}

ImageWatch& ImageWatch::operator=(ImageWatch&& other) noexcept {
  if (this != &other) {
    stop();
    fd_ = std::exchange(other.fd_, -1);
    dir_watch_ = other.dir_watch_;
    told_ = other.told_;
    signals_seen_ = other.signals_seen_;
  }
  return *this;
}

void ImageWatch::stop() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool ImageWatch::start(const std::filesystem::path& dir) {
  stop();
  int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return false;
  const bool local = on_local_disk(d);
  ::close(d);
  if (!local) return false;
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return false;
  told_ = watch_signal::raise_in_this_thread(fd_);
  signals_seen_ = watch_signal::count() - 1;  // the first look asks
  dir_watch_ = ::inotify_add_watch(fd_, dir.c_str(), kDirectoryEvents);
  if (dir_watch_ < 0) stop();
  return watching();
}

int ImageWatch::watch_file(const std::filesystem::path& file) {
  return watching() ? ::inotify_add_watch(fd_, file.c_str(), kFileEvents) : -1;
}

// Told by the signal, a look reads only once a signal came since the last
// one; asking, it asks how much there is to read (a cheaper call than a
// read that finds nothing). What arrives after it is seen by the next look.
ImageWatch::Changes ImageWatch::look() {
  Changes changes;
  const unsigned signals = watch_signal::count();
  if (told() && signals == signals_seen_) return changes;
  signals_seen_ = signals;  // taken before the reads: an event queued after them signals again
  alignas(inotify_event) char buf[4096];
  for (;;) {
    if (!watching()) {
      changes.all = true;
      return changes;
    }
    int waiting = 0;
    if (::ioctl(fd_, FIONREAD, &waiting) == 0 && waiting == 0) return changes;
    ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return changes;
    if (n <= 0) {
      stop();
      continue;
    }
    for (ssize_t at = 0; at < n;) {
      inotify_event event;
      std::memcpy(&event, buf + at, sizeof event);
      const char* name = buf + at + sizeof event;
      at += static_cast<ssize_t>(sizeof event + event.len);
      if (event.mask & IN_Q_OVERFLOW) changes.all = true;
      if (event.wd == dir_watch_ && (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT))) stop();
      else if (event.wd == dir_watch_ && event.len > 0) changes.names.emplace_back(name);
      else if (event.wd != dir_watch_) changes.files.push_back(event.wd);
    }
    if (static_cast<std::size_t>(n) + sizeof(inotify_event) + NAME_MAX + 1 <= sizeof buf) return changes;
  }
}

}  // namespace testbank
