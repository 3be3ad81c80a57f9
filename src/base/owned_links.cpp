/*
 * Walks a chain of symbolic links one hop at a time, checking each link's owner before reading
 * where it leads, and stops at the first path that is no link.
 */
#include "base/owned_links.h"

#include <sys/stat.h>
#include <unistd.h>

namespace testbank {

namespace {

constexpr int kMostLinks = 40;  // the kernel's own bound; past it the open reports ELOOP

}  // namespace

std::filesystem::path follow_owned_links(const std::filesystem::path& path, std::filesystem::path& refused) {
  std::filesystem::path at = path;
  const uid_t me = ::geteuid();
  for (int hops = 0; hops < kMostLinks; ++hops) {
    struct stat st {};
    // lstat looks at the link itself, not at what it leads to.
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    if (st.st_uid != me && st.st_uid != 0) {
      refused = at;
      return {};
    }
    std::error_code error;
    std::filesystem::path to = std::filesystem::read_symlink(at, error);
    if (error) return at;  // the open reports it
    // A relative link counts from its own directory: /a/b leading to c gives /a/c.
    at = to.is_absolute() ? to : at.parent_path() / to;
  }
  return at;
}

std::string refused_link_message(const std::filesystem::path& link) {
  return "Link owned by another user: " + link.string();
}

}  // namespace testbank
