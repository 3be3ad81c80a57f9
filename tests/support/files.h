#pragma once
// Files for the tests: a new temporary directory, and a file's bytes.
#include <filesystem>
#include <string>

namespace testbank::test {

// A new empty directory in the system's temporary directory (in memory,
// /dev/shm, when in_memory and there is one), named stem-XXXXXX.
std::filesystem::path make_temp_dir(const std::string& stem = "testbank", bool in_memory = false);

// The whole file's bytes; "" when it cannot be read.
std::string read_file(const std::filesystem::path& path);

}  // namespace testbank::test
