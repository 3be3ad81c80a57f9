// imagec: the screen image compiler.
//
//   imagec compile SOURCE OUTFILE   builds a screen image file from its text source
//   imagec render IMAGEFILE         prints the text source of an image file
//   imagec format SOURCE...         rewrites sources in the form render prints
//                                   (after a hand edit that added a colour, say)
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "image_source.h"
#include "base/runtime_failure.h"
#include "console/screen_image.h"

using namespace testbank;

namespace {

int usage() {
  std::cerr << "usage: imagec compile SOURCE OUTFILE\n"
               "       imagec render IMAGEFILE\n"
               "       imagec format SOURCE...\n";
  return 2;
}

std::optional<std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool write_file(const std::string& path, const char* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
  return static_cast<bool>(out.flush());
}

// Reads and parses a source, reporting faults as FILE:LINE:COLUMN.
std::optional<ImageSource> load_source(const std::string& path) {
  auto text = read_file(path);
  if (!text) {
    std::cerr << path << ": cannot be read\n";
    return std::nullopt;
  }
  try {
    return parse_image_source(*text);
  } catch (const ImageSourceError& e) {
    std::cerr << path << ":" << e.line << ":" << e.column << ": " << e.reason << "\n";
    return std::nullopt;
  }
}

int compile(const std::string& source, const std::string& out_file) {
  auto image = load_source(source);
  if (!image) return 1;
  auto bytes = make_image_bytes(image->screen);
  if (!write_file(out_file, reinterpret_cast<const char*>(bytes.data()), bytes.size())) {
    std::cerr << out_file << ": cannot be written\n";
    return 1;
  }
  return 0;
}

int render(const std::string& image_file) {
  Screen screen;
  try {
    show_screen_image(screen, image_file);
  } catch (const RuntimeFailure& e) {
    std::cerr << image_file << ": " << e.message << "\n";
    return 1;
  }
  std::cout << render_image_source(screen, std::filesystem::path(image_file).filename().string());
  return 0;
}

int format(int count, char** sources) {
  int status = 0;
  for (int i = 0; i < count; ++i) {
    auto image = load_source(sources[i]);
    std::string text = image ? render_image_source(image->screen, image->name) : "";
    if (!image || !write_file(sources[i], text.data(), text.size())) status = 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  if (command == "compile" && argc == 4) return compile(argv[2], argv[3]);
  if (command == "render" && argc == 3) return render(argv[2]);
  if (command == "format" && argc >= 3) return format(argc - 2, argv + 2);
  return usage();
}
