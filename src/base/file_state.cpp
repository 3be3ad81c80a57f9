/*
 * Tells whether two stat results describe the same unchanged file, and whether a descriptor's file
 * system is one of a fixed list of types.
 */
#include "base/file_state.h"

#include <linux/magic.h>
#include <sys/vfs.h>

namespace testbank {

bool same_file_state(const struct stat& a, const struct stat& b) {
  // The ctime matters: a same-size rewrite with its mtime set back still shows there.
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

bool on_local_disk(int fd) {
  struct statfs fs {};
  // A failed query counts as not local.
  if (::fstatfs(fd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:  // ext2, ext3 and ext4
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
}

}  // namespace testbank
