// A slow printer: the screen keeps up with the printing instead of standing
// still until the printer is done.
#include "retrieval_fixture.h"

using namespace testbank;
using namespace testbank::testing;

namespace {

// A printer that takes each line only after a while, as a slow printer
// behind a full pipe does: the port waits, on the scripted clock.
class SlowPort : public PrinterPort {
 public:
  void open() override {}
  void write(std::string_view bytes) override {
    before_wait();
    device->sleep_until(device->now() + Millis{100});
    paper.append(bytes);
  }
  void close() override {}

  ScriptedDevice* device = nullptr;
  std::string paper;
};

}  // namespace

// Print all to a slow printer: each question is on the display while it is
// being printed, not only the last one when the printing is over.
TEST(SlowPrinter, PrintAllShowsEachQuestionAsTheScanReachesIt) {
  auto port = std::make_unique<SlowPort>();
  SlowPort& printer = *port;
  Scenario s(std::move(port));
  printer.device = &s.device();
  write_marked_images(s);
  write_bank(s, {question("MATH", "1", "M1"), question("MATH", "1", "M2"), question("HIST", "1", "H1"),
                 question("MATH", "1", "M3"), question("MATH", "1", "M4")});
  retrieve(s, "MATH").type(keys_for("A")).type("1");
  s.run();
  ASSERT_NE(printer.paper.find(" 4  __ M4"), std::string::npos);
  for (const char* line1 : {"M2", "M3"}) {
    bool shown = false;
    for (const Screen& f : s.device().frames())
      shown = shown || (f.text(14, 5, 2) == line1 && f.text(25, 1, 1) == "D");
    EXPECT_TRUE(shown) << line1 << " was on the display while it printed";
  }
}

// Long work that waits on no key shows the screen at a steady frame rate:
// a change is shown once a frame's time has passed, and frames that would
// be replaced sooner are not sent.
TEST(SlowPrinter, LongWorkShowsTheScreenAtMostOncePerFrameTime) {
  ScriptedDevice device;
  TextConsole con(device);
  const Millis frame = TextConsole::kFrameTime;
  struct Step {
    Millis later;
    const char* text;
    std::size_t frames;  // frames sent after the step
  };
  for (Step step : {Step{Millis{0}, "A", 1}, Step{Millis{0}, "B", 1}, Step{frame - Millis{1}, "C", 1},
                    Step{Millis{1}, "D", 2}, Step{frame / 2, "E", 2}, Step{frame, "F", 3}}) {
    device.sleep_until(device.now() + step.later);
    con.print_text(step.text, true);
    con.keep_presented();
    EXPECT_EQ(device.frames().size(), step.frames) << step.text;
  }
  EXPECT_EQ(device.frames().back().text(1, 1, 6), "ABCDEF");
}
