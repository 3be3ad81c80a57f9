// Presenting to the terminal: what a screen costs in bytes sent and in time,
// rendered into memory. A full menu image loaded over a blank screen, and
// one character typed into a field of that screen.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <system_error>

#include "console/screen_image.h"
#include "console/terminal/renderer.h"

namespace {

using namespace testbank;

// The images the build made, beside the bench's own directory.
std::filesystem::path built_image(const char* name) {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return exe.parent_path().parent_path() / "screens" / name;
}

void BM_FullImageAfterBlankScreen(benchmark::State& state) {
  auto image = built_image("KORVAST.MEN");
  if (!std::filesystem::exists(image)) return state.SkipWithError("no KORVAST.MEN built");
  terminal::Renderer blank_shown;
  blank_shown.draw(Screen{});
  size_t bytes = 0;
  for (auto _ : state) {
    terminal::Renderer r = blank_shown;
    Screen s;
    show_screen_image(s, image);
    std::string out = r.draw(s);
    bytes += out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FullImageAfterBlankScreen);

void BM_OneTypedCharacter(benchmark::State& state) {
  auto image = built_image("KORVAST.MEN");
  if (!std::filesystem::exists(image)) return state.SkipWithError("no KORVAST.MEN built");
  Screen s;
  show_screen_image(s, image);
  s.set_colour(15, 1);
  s.show_cursor(true);
  s.move_cursor(13, 10);
  terminal::Renderer r;
  r.draw(s);
  size_t bytes = 0;
  long typed = 0;
  for (auto _ : state) {
    // Along a 60-column field, each pass over it in another letter.
    if (typed % 60 == 0) s.move_cursor(13, 10);
    s.put_char(static_cast<std::uint8_t>('A' + (typed / 60) % 26));
    ++typed;
    std::string out = r.draw(s);
    bytes += out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneTypedCharacter);

}  // namespace
