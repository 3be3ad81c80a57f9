// Presenting to the terminal: what a screen costs in bytes sent and in time,
// rendered into memory. A full menu image loaded over a blank screen, every
// image over the one before against the bytes of the cells that changed,
// and one character typed into a field of that screen.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "base/cp437.h"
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

// The bytes a frame cannot do without: the glyph of every cell whose look
// changed (a blank cell's look is its background alone). Moves and colour
// codes come on top; the ratio of the renderer's bytes to these is what the
// renderer costs.
size_t changed_cell_bytes(const Screen& before, const Screen& after) {
  size_t bytes = 0;
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) {
      Cell a = before.at(r, c), b = after.at(r, c);
      auto blank = [](Cell x) { return x.ch == ' ' || x.ch == 0; };
      bool same = blank(a) && blank(b) ? (a.attr & 0x70) == (b.attr & 0x70)
                                       : a.ch == b.ch && a.attr == b.attr;
      if (same) continue;
      std::string g;
      append_utf8(g, b.ch == 0 ? U' ' : cp437_to_unicode(b.ch));
      bytes += g.size();
    }
  return bytes;
}

// Every image of the system, each drawn over the one before (the way a user
// moves from screen to screen), against the changed cells' own bytes.
void BM_EveryImageOverThePrevious(benchmark::State& state) {
  const char* names[] = {"ADVER.001", "ADVER.002",   "ADVER.003", "ADVER.004",    "ADVER.005",
                         "KORVAST.MEN", "TESTFILL.000", "HELP.000", "HELP.001",   "RETRIEVE.001",
                         "RESET.000", "DISPLAY.001", "PICKPRTR.000", "ALTER.000", "KORVAST.MEN"};
  std::vector<Screen> frames(1);
  for (const char* n : names) {
    if (!std::filesystem::exists(built_image(n))) return state.SkipWithError("images not built");
    frames.push_back(frames.back());
    show_screen_image(frames.back(), built_image(n));
  }
  size_t reference = 0;
  for (size_t i = 1; i < frames.size(); ++i) reference += changed_cell_bytes(frames[i - 1], frames[i]);
  size_t bytes = 0;
  for (auto _ : state) {
    terminal::Renderer r;
    r.draw(frames[0]);
    bytes = 0;
    for (size_t i = 1; i < frames.size(); ++i) bytes += r.draw(frames[i]).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["changed_cell_bytes"] = static_cast<double>(reference);
  state.counters["ratio"] = static_cast<double>(bytes) / static_cast<double>(reference);
}
BENCHMARK(BM_EveryImageOverThePrevious);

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
