#pragma once
// What the kernel tells of a file's contents without reading them: its
// identity and size and the times of its last write and last change.
#include <sys/stat.h>

namespace testbank {

// The same file (device and inode), of the same size, neither written nor
// changed since: modification and change times equal to the nanosecond.
bool same_file_state(const struct stat& a, const struct stat& b);

}  // namespace testbank
