#pragma once
// Following a symbolic link only where nobody else can have planted it.
#include <filesystem>
#include <string>

namespace testbank {

// The file `path` names, its symbolic links followed only where the user
// running the program or root owns the link, as the kernel's
// protected-symlinks rule does in sticky directories: a link another user
// made would let that user choose which file is written with this user's
// rights. `path` itself when it is no link (or does not exist). An empty
// path when a link on the way belongs to another user; `refused` is then
// that link. Open the result with O_NOFOLLOW.
std::filesystem::path follow_owned_links(const std::filesystem::path& path, std::filesystem::path& refused);

// "Link owned by another user: PATH"
std::string refused_link_message(const std::filesystem::path& link);

}  // namespace testbank
