/*
 * Runs the whole program on a script: the key methods queue keys on the scripted device, each
 * stamped with a script time that only after() moves, and run() hands control to the dispatcher
 * until the program ends or the script runs out. The program works in a temporary directory that
 * lasts as long as the Scenario, so screens and files are checked after run() and before
 * destruction.
 */
#include "support/scenario.h"

#include "support/files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/dispatcher.h"

namespace testbank::testing {

std::filesystem::path built_screens_dir() { return TESTBANK_TEST_SCREENS; }

Scenario::Scenario() : Scenario(nullptr) {}

Scenario::Scenario(std::unique_ptr<PrinterPort> printer_port)
    : dir_(test::make_temp_dir()), console_(device_) {
  // A null port selects the default one, which needs dir_ to exist already.
  if (!printer_port) printer_port = make_printer_port("", dir_);
  app_ = std::make_unique<App>(console_, ImageLibrary(dir_, {built_screens_dir()}), dir_,
                               std::move(printer_port));
}

Scenario::~Scenario() {
  app_.reset();
  std::error_code ec;
  // With the error code, a failed removal cannot throw out of the destructor.
  std::filesystem::remove_all(dir_, ec);
}

Scenario& Scenario::press(const std::string& key_text) {
  device_.add_key(key_text, script_time_);
  return *this;
}

Scenario& Scenario::type(const std::string& chars) {
  for (char c : chars) press(std::string(1, c));
  return *this;
}

Scenario& Scenario::line(const std::string& chars) { return type(chars).press("\r"); }

Scenario& Scenario::after(double seconds) {
  // Parts of a millisecond are cut off: after(0.0015) adds 1 ms.
  script_time_ += Millis{static_cast<long long>(seconds * 1000)};
  return *this;
}

Scenario& Scenario::from_menu() { return press(" "); }

RunResult Scenario::run(Next first) {
  RunResult result;
  try {
    result.status = run_dispatcher(*app_, first);
    // An exhausted script skips this, so ended stays false.
    result.ended = true;
  } catch (const ScriptExhausted&) {
  } catch (const RuntimeFailure& failure) {
    write_failure_report(*app_, failure);
    result.failure = failure.report();
    result.ended = true;
    result.status = 1;
  }
  return result;
}

int Scenario::fg(int row, int col) const {
  auto a = screen().at(row, col).attr;
  // Attribute 0x8E gives 14 + 16 = 30.
  return (a & 15) + ((a & 0x80) ? 16 : 0);
}

// The mask drops the blink bit: 0x9E gives 1.
int Scenario::bg(int row, int col) const { return (screen().at(row, col).attr >> 4) & 7; }

bool Scenario::showed(int row, int col, const std::string& text) const {
  for (const Screen& f : device_.frames())
    if (f.text(row, col, static_cast<int>(text.size())) == text) return true;
  return screen().text(row, col, static_cast<int>(text.size())) == text;
}

std::string Scenario::file(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  if (!in) return "";
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Scenario::write_file(const std::string& name, const std::string& bytes) const {
  std::ofstream(dir_ / name, std::ios::binary) << bytes;
}

}  // namespace testbank::testing
