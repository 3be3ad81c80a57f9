#pragma once
// A private working directory for one fuzzing process, made once and
// reused by every input (each input overwrites the files it needs).
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace testbank::fuzz {

inline const std::filesystem::path& fuzz_dir() {
  static const std::filesystem::path dir = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "testbank-fuzz-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    std::atexit([] { std::filesystem::remove_all(fuzz_dir()); });
    return std::filesystem::path(tmpl);
  }();
  return dir;
}

inline std::filesystem::path write_fuzz_file(const std::string& name, const uint8_t* data, size_t size) {
  std::filesystem::path file = fuzz_dir() / name;
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return file;
}

}  // namespace testbank::fuzz
