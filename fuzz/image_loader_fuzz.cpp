// The screen image loader fed any file: a short, long, empty or misplaced
// image either lands inside the page or fails with a run-time failure.
#include <cstdint>

#include "base/runtime_failure.h"
#include "console/screen_image.h"
#include "fuzz_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace testbank;
  std::filesystem::path file = fuzz::write_fuzz_file("IMAGE.000", data, size);
  Screen screen;
  try {
    show_screen_image(screen, file);
  } catch (const RuntimeFailure&) {
  }
  return 0;
}
