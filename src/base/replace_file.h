#pragma once
// Writing a file whole or not at all, also in a directory that other users
// can write to.
#include <filesystem>
#include <functional>
#include <string_view>

namespace testbank {

// Writes a file whole. `write` fills a scratch file made beside `target`
// under a unique name, created exclusively and never through a link, so
// that nobody can plant that name for it; the scratch file is then given the
// mode of the file it replaces (or the mode a new file gets under the
// umask), synced, and renamed over `target`. `write` returns 0 or an errno.
// Returns 0, or the errno of the step that failed: `target` is then as it
// was and the scratch file is gone.
int replace_file(const std::filesystem::path& target, const std::function<int(int fd)>& write);

// The same for bytes in memory.
int replace_file(const std::filesystem::path& target, std::string_view bytes);

// Writes all of bytes to fd (a file: blocking). Returns 0 or the errno.
int write_all_bytes(int fd, std::string_view bytes);

}  // namespace testbank
