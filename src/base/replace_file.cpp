#include "base/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace testbank {

namespace {

// The mode the replacement gets: that of the regular file it replaces, else
// that of a new file.
mode_t mode_for(const std::filesystem::path& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 0777;
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

int write_all_bytes(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int replace_file(const std::filesystem::path& target, const std::function<int(int fd)>& write) {
  std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
  std::string scratch = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
  // mkostemp creates the name with O_CREAT | O_EXCL: never through a link.
  int fd = ::mkostemp(scratch.data(), O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno;
  int err = ::fchmod(fd, mode_for(target)) < 0 ? errno : write(fd);
  if (err == 0 && ::fsync(fd) < 0) err = errno;
  if (::close(fd) < 0 && err == 0) err = errno;
  if (err == 0 && ::rename(scratch.c_str(), target.c_str()) < 0) err = errno;
  if (err != 0) ::unlink(scratch.c_str());
  return err;
}

int replace_file(const std::filesystem::path& target, std::string_view bytes) {
  return replace_file(target, [bytes](int fd) { return write_all_bytes(fd, bytes); });
}

}  // namespace testbank
