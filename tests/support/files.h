#pragma once
// Files for the tests: a new temporary directory, a file's bytes, and a
// file-size limit standing in for a full disk.
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace testbank::test {

// A new empty directory in the system's temporary directory (in memory,
// /dev/shm, when in_memory and there is one), named stem-XXXXXX.
std::filesystem::path make_temp_dir(const std::string& stem = "testbank", bool in_memory = false);

// A new temporary directory (make_temp_dir), removed with all it holds when
// this ends.
class TempDir {
 public:
  explicit TempDir(const std::string& stem = "testbank") : path_(make_temp_dir(stem)) {}
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The whole file's bytes; "" when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// While it lives, no file of the process grows past `bytes` (a write past
// it fails with EFBIG, SIGXFSZ ignored); the old limit and handler after.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

}  // namespace testbank::test
