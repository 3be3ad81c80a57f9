// imagec: the screen image compiler.
//
//   imagec compile SOURCE.txt OUTFILE   builds a screen image file from its text source
//   imagec render IMAGEFILE             prints the text source of an image file
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "console/image_source.h"
#include "console/runtime_failure.h"
#include "console/screen_image.h"

using namespace testbank;

namespace {

int usage() {
  std::cerr << "usage: imagec compile SOURCE OUTFILE\n"
               "       imagec render IMAGEFILE\n";
  return 2;
}

int compile(const std::string& source, const std::string& out_file) {
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::cerr << source << ": cannot be read\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    ImageSource image = parse_image_source(text.str());
    auto bytes = make_image_bytes(image.screen);
    std::ofstream out(out_file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    if (!out.flush()) {
      std::cerr << out_file << ": cannot be written\n";
      return 1;
    }
  } catch (const ImageSourceError& e) {
    std::cerr << source << ":" << e.line << ":" << e.column << ": " << e.what() << "\n";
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
  std::string name = std::filesystem::path(image_file).filename().string();
  std::cout << render_image_source(screen, name);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  if (command == "compile" && argc == 4) return compile(argv[2], argv[3]);
  if (command == "render" && argc == 3) return render(argv[2]);
  return usage();
}
