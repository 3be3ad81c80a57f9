#pragma once
// Ends the process (status 0) as soon as the store's n-th write has been
// made, before anything after it: what a writer killed there leaves.
#include <unistd.h>

#include "store/file_io.h"

namespace testbank {

struct StopAtWrite : store_io::IoWatcher {
  explicit StopAtWrite(int n) : n(n) { store_io::set_io_watcher(this); }
  ~StopAtWrite() override { store_io::set_io_watcher(nullptr); }
  void wrote(int, const char*, std::size_t, off_t) override {
    if (++writes == n) ::_exit(0);
  }
  void synced(int) override {}
  void length_set(int, off_t) override {}
  void renamed(const std::string&, const std::string&) override {}
  void removed(const std::string&) override {}
  void directory_synced(const std::string&) override {}
  int n, writes = 0;
};

}  // namespace testbank
