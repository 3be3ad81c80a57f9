/*
 * Implements the tests' temporary directories, whole-file reads and process-wide file-size limit,
 * the last as an object that restores the old settings when it ends.
 */
#include "support/files.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testbank::test {

std::filesystem::path make_temp_dir(const std::string& stem, bool in_memory) {
  std::filesystem::path base = in_memory && std::filesystem::is_directory("/dev/shm")
                                   ? std::filesystem::path("/dev/shm")
                                   : std::filesystem::temp_directory_path();
  // mkdtemp writes the final name over the XXXXXX in place, so the template must be a writable
  // string, and it is the result afterwards.
  std::string tmpl = (base / stem).string() + "-XXXXXX";
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  return tmpl;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  ::getrlimit(RLIMIT_FSIZE, &old_);
  // The signal is ignored before the limit drops, since its default action would end the process.
  old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = old_;
  // Only the soft limit changes; the hard one stays, so the destructor can raise the soft limit
  // again.
  limit.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &old_);
  std::signal(SIGXFSZ, old_handler_);
}

}  // namespace testbank::test
