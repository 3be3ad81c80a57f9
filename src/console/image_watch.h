#pragma once
// Changes to the image files of a working directory, as inotify reports
// them: a name created, removed or renamed there, and a watched file
// written or its attributes changed, through any of its names. The watch
// tells of its events by a signal to the thread that started it
// (watch_signal), so a look while nothing changed costs no system call;
// where the signal cannot be had, a look asks the watch (one call).
// inotify hears only of this machine's changes, so a directory that is not
// on one of its disks is not watched.
#include <filesystem>
#include <string>
#include <vector>

namespace testbank {

class ImageWatch {
 public:
  ImageWatch() = default;
  ~ImageWatch();
  ImageWatch(ImageWatch&& other) noexcept;
  ImageWatch& operator=(ImageWatch&& other) noexcept;

  // Starts watching dir. False when it cannot (no inotify, no room for
  // another watch, not a local disk).
  bool start(const std::filesystem::path& dir);
  // The directory is watched, and has been since start: not moved, removed
  // or unmounted meanwhile, nothing lost. When false, nothing said counts.
  bool watching() const { return fd_ >= 0; }
  // The watch tells of its events (by the signal) instead of being asked.
  bool told() const { return watching() && told_; }
  // Watches a file of the directory itself. Its watch number, or -1.
  int watch_file(const std::filesystem::path& file);

  // What happened since the last look: the names in the directory that
  // were created, removed or renamed, and the files written or changed.
  struct Changes {
    std::vector<std::string> names;
    std::vector<int> files;
    bool all = false;  // some changes went unrecorded: take every file as changed
  };
  Changes look();

 private:
  void stop();
  int fd_ = -1;
  int dir_watch_ = -1;
  bool told_ = false;
  unsigned signals_seen_ = 0;  // the signals' count at the last look that read
};

}  // namespace testbank
