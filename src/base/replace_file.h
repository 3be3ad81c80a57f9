#pragma once
// Writing a file whole or not at all, also in a directory that other users
// can write to.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace testbank {

// A file written bit by bit under a scratch name beside `target` and
// renamed over it only when whole. The scratch name is unique and created
// exclusively, never through a link, so that nobody can plant it; the
// file gets the mode of the file it replaces (or the mode a new file gets
// under the umask). A scratch file not put in place is removed.
class ScratchFile {
 public:
  explicit ScratchFile(std::filesystem::path target) : target_(std::move(target)) {}
  ~ScratchFile() { drop(); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Makes the scratch file, open for reading and writing. Returns 0 or the errno.
  int create();
  int fd() const { return fd_; }
  // Syncs the scratch file and renames it over the target. Returns 0, or
  // the errno of the step that failed: the target is then as it was and
  // the scratch file still open, until it is dropped.
  int put_in_place();
  // Removes the scratch file, if there is one.
  void drop();

 private:
  std::filesystem::path target_;
  std::string scratch_;
  int fd_ = -1;
};

// Writes a file whole: `write` fills a ScratchFile for `target`, which is
// then put in place. `write` returns 0 or an errno. Returns 0, or the errno
// of the step that failed: `target` is then as it was and the scratch file
// is gone.
int replace_file(const std::filesystem::path& target, const std::function<int(int fd)>& write);

// The same for bytes in memory.
int replace_file(const std::filesystem::path& target, std::string_view bytes);

// Writes all of bytes to fd (a file: blocking). Returns 0 or the errno.
int write_all_bytes(int fd, std::string_view bytes);

}  // namespace testbank
