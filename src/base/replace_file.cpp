#include "base/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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

int ScratchFile::create() {
  drop();
  std::filesystem::path dir = target_.has_parent_path() ? target_.parent_path() : ".";
  scratch_ = (dir / ("." + target_.filename().string() + ".XXXXXX")).string();
  // mkostemp creates the name with O_CREAT | O_EXCL: never through a link.
  fd_ = ::mkostemp(scratch_.data(), O_CLOEXEC | O_NOFOLLOW);
  if (fd_ < 0) {
    scratch_.clear();
    return errno;
  }
  if (::fchmod(fd_, mode_for(target_)) == 0) return 0;
  int err = errno;
  drop();
  return err;
}

int ScratchFile::put_in_place() {
  if (::fsync(fd_) < 0 || ::rename(scratch_.c_str(), target_.c_str()) < 0) return errno;
  scratch_.clear();  // synced and in place: a failing close can change nothing
  drop();
  return 0;
}

void ScratchFile::drop() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!scratch_.empty()) ::unlink(scratch_.c_str());
  scratch_.clear();
}

int replace_file(const std::filesystem::path& target, const std::function<int(int fd)>& write) {
  ScratchFile file(target);
  int err = file.create();
  if (err == 0) err = write(file.fd());
  if (err == 0) err = file.put_in_place();
  return err;
}

int replace_file(const std::filesystem::path& target, std::string_view bytes) {
  return replace_file(target, [bytes](int fd) { return write_all_bytes(fd, bytes); });
}

}  // namespace testbank
