#pragma once
// What the kernel tells of a file's contents without reading them: its
// identity and size and the times of its last write and last change.
#include <sys/stat.h>

namespace testbank {

// The same file (device and inode), of the same size, neither written nor
// changed since: modification and change times equal to the nanosecond.
bool same_file_state(const struct stat& a, const struct stat& b);

// The file (or directory) is on a disk file system of this machine, whose
// stat and change notices always tell the file's current state: not a
// network or user-space one, which may answer from a cache and never
// hears of another machine's writes.
bool on_local_disk(int fd);

}  // namespace testbank
