#pragma once
// A whole-system scenario: a script of keys typed into the program running in
// a temporary working directory on the scripted device, then assertions on
// the screen, the bells, TESTS.REC and the printer output.
//
//   Scenario s;
//   s.from_menu().type("1").line("MATH");
//   s.run();
//   EXPECT_EQ(s.text(3, 46, 4), "MATH");
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "session/app.h"
#include "session/ops.h"
#include "harness/scripted_device.h"

namespace testbank::testing {

struct RunResult {
  bool ended = false;           // the program ended (exit status below)
  int status = 0;
  std::optional<std::string> failure;  // the failure report, when one ended it
};

class Scenario {
 public:
  Scenario();
  // With the printer behind `printer_port` instead of PRINTER.TXT.
  explicit Scenario(std::unique_ptr<PrinterPort> printer_port);
  ~Scenario();

  // Keys. Each is waiting from the current script time (0 unless after() moved it).
  Scenario& press(const std::string& key_text);
  Scenario& type(const std::string& chars);  // each character one key
  Scenario& line(const std::string& chars);  // the characters, then Enter
  Scenario& after(double seconds);            // later keys wait from this much later
  Scenario& from_menu();                      // a key that ends the intro

  RunResult run(Next first = {Op::start_up});

  // The screen as the program left it.
  const Screen& screen() const { return console_.screen(); }
  std::string text(int row, int col, int len) const { return screen().text(row, col, len); }
  std::string row(int r) const { return screen().row_text(r); }
  int fg(int row, int col) const;  // 0-15, plus 16 when blinking
  int bg(int row, int col) const;
  // The text stood at (row, col) in some frame shown during the run.
  bool showed(int row, int col, const std::string& text) const;
  int bells() const { return device_.bells(); }

  // Files in the working directory.
  const std::filesystem::path& dir() const { return dir_; }
  std::string file(const std::string& name) const;  // "" when missing
  void write_file(const std::string& name, const std::string& bytes) const;
  std::string printed() const { return file("PRINTER.TXT"); }

  ScriptedDevice& device() { return device_; }
  App& app() { return *app_; }
  SessionState& state() { return app_->state; }

 private:
  std::filesystem::path dir_;
  ScriptedDevice device_;
  TextConsole console_;
  std::unique_ptr<App> app_;
  Millis script_time_{0};
};

// Directory of the compiled screen images of the build.
std::filesystem::path built_screens_dir();

}  // namespace testbank::testing
