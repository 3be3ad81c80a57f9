// testbank: builds the real devices, runs the screens, and turns a run-time
// failure that nothing recovered from into the failure report.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "store/undo_journal.h"
#include "printer/paper_size.h"
#include "printer/printer_timeout.h"
#include "console/terminal/terminal_device.h"
#include "app/dispatcher.h"

using namespace testbank;

namespace {

const char* kUsage =
    "usage: testbank [--printer DESTINATION] [--paper a4|letter] [--soft-blink] [--help]\n"
    "                [--version]\n"
    "       testbank [-C DIR] COMMAND [ARGUMENTS]\n"
    "\n"
    "A full-screen question bank for teachers: enter questions into TESTS.REC,\n"
    "retrieve them by data base name and print tests. Files live in the working\n"
    "directory.\n"
    "\n"
    "  --printer DEST  where printed pages go: a file or device path, or\n"
    "                  '|command args' for a spooler such as '|lp -d QUEUE',\n"
    "                  'pdf:FILE' (or a path ending in .pdf) for a PDF file,\n"
    "                  'cups:' or 'cups:QUEUE' for a CUPS queue (the pages as\n"
    "                  PDF), 'cups:QUEUE?raw' for the text as printed.\n"
    "                  Default: $TESTBANK_PRINTER, else PRINTER.TXT (appended).\n"
    "                  A printer that takes nothing for $TESTBANK_PRINTER_TIMEOUT\n"
    "                  seconds (30) is a \"Device timeout\" fault.\n"
    "  --paper SIZE    paper of the PDF pages: a4 or letter. Default: the\n"
    "                  system's paper size (/etc/papersize), else a4.\n"
    "  --soft-blink    blink by redrawing instead of the terminal's blink.\n"
    "  --help          show this help and exit.\n"
    "  --version       show the version and exit.\n";

std::vector<std::filesystem::path> screen_dirs() {
  std::vector<std::filesystem::path> dirs;
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    dirs.push_back(exe.parent_path() / "screens");
    dirs.push_back(exe.parent_path().parent_path() / "share/testbank/screens");
  }
  dirs.push_back(TESTBANK_INSTALL_SCREENS);
  return dirs;
}

}  // namespace

int main(int argc, char** argv) {
  // Subcommands, help and wrong command lines end here; what is left runs the screens.
  ProgramOptions opt;
  if (auto status = run_command_line(argc, argv, kUsage, opt)) return *status;
  // A destination that can never work is refused before any screen.
  std::unique_ptr<PrinterPort> printer_port;
  try {
    printer_port = make_printer_port(opt.printer, ".", opt.paper);
    printer_port->set_timeout(printer_timeout_from_environment());
  } catch (const std::invalid_argument& bad) {
    std::cerr << "testbank: " << bad.what() << "\n" << kUsage;
    return 2;
  } catch (const RuntimeFailure& failure) {
    // The PDF and CUPS ports' module is missing or broken: an install fault.
    std::cerr << report_lines(failure, "testbank: ");
    return 1;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::cerr << "testbank: needs a terminal to run in\n";
    return 2;
  }
  // What the store noticed on the way (a journal it left alone) is said
  // once the terminal is given back, whatever ends the program.
  struct StoreNoticesAtEnd {
    ~StoreNoticesAtEnd() { std::cerr << take_store_notices(); }
  } notices_at_end;
  TerminalOptions terminal_options;
  terminal_options.soft_blink = opt.soft_blink;
  TerminalDevice terminal(terminal_options);
  TextConsole console(terminal);
  App app(console, ImageLibrary(".", screen_dirs()), ".", std::move(printer_port));
  try {
    int status = run_dispatcher(app, Next{Op::start_up});
    console.present();
    terminal.restore();
    // The alternate screen is gone now: say why the program ended so abruptly.
    if (status == kBreakStatus) std::cerr << "*Break*\n";
    return status;
  } catch (const RuntimeFailure& failure) {
    write_failure_report(app, failure);
    console.present();
    app.files.close_all_files();
    terminal.restore();
    std::cerr << report_lines(failure, "testbank: ");
    return 1;
  } catch (const std::exception& error) {
    // Not a failure the system knows (out of memory, say): still leave the
    // terminal and the files in order.
    app.files.close_all_files();
    terminal.restore();
    std::cerr << "testbank: internal error: " << error.what() << "\n";
    return 1;
  }
}
