/*
 * Maps an errno value to a fixed message for the user. Only EIO depends on the target, a device or
 * a file; a code not listed counts as an I/O error.
 */
#include <cerrno>

#include "console/printer_ports.h"

namespace testbank {

std::string printer_fault_message(int err, bool character_device) {
  switch (err) {
    case ETIMEDOUT: case EAGAIN:
      return "Device timeout";
    case ENOSPC: case EDQUOT:
      return "Out of paper";
    case ENOENT: case ENXIO: case ENODEV: case EACCES: case EPERM: case EROFS: case ENOTDIR:
    case EISDIR: case EBUSY:
      return "Device unavailable";
    case EPIPE:
      return "Device fault";
    case EIO:
      return character_device ? "Device fault" : "Device I/O error";
    default:
      return "Device I/O error";
  }
}

}  // namespace testbank
