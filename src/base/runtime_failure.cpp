/*
 * Turns errno values into short messages and lays out a failure as one line, or two when a cause
 * is attached.
 */
#include "base/runtime_failure.h"

#include <cerrno>
#include <cstring>

namespace testbank {

std::string file_error_message(int err) {
  switch (err) {
    case ENOENT: return "File not found";
    case ENOTDIR: return "Path not found";
    case EACCES: case EPERM: case EROFS: return "Permission denied";
    case EISDIR: return "Bad file name";
    case ENOSPC: case EDQUOT: case EFBIG: return "Disk full";  // EFBIG: past a file-size limit
    case EMFILE: case ENFILE: return "Too many files";
    case ENAMETOOLONG: return "Bad file name";
    // An errno not listed above, such as EIO, gets this general message.
    default: return "Device I/O error";
  }
}

// With "testbank: " as who, each line begins with that prefix and ends with a line feed.
std::string report_lines(const RuntimeFailure& failure, const std::string& who) {
  std::string out = who + failure.report() + "\n";
  if (!failure.cause.empty()) out += who + failure.cause + "\n";
  return out;
}

std::string cause_of(const std::string& what, int err) { return what + ": " + std::strerror(err); }

}  // namespace testbank
