#pragma once
// The printer ports behind make_printer_port, one header for several
// sources: file_port.cpp, spooler_port.cpp, paged_module.cpp (the PDF and
// CUPS ports, loaded from their module), and port_io.cpp (the write loop and
// the fault message they share).
#include <signal.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/signal_held.h"
#include "printer/cups_step.h"
#include "printer/paper_size.h"
#include "printer/printer_port.h"

namespace testbank {

// The fault message for errno `err`:
//   ETIMEDOUT, EAGAIN                         -> "Device timeout"
//   ENOSPC, EDQUOT                            -> "Out of paper"
//   ENOENT, ENXIO, ENODEV, EACCES, EPERM,
//   EROFS, ENOTDIR, EISDIR, EBUSY             -> "Device unavailable"
//   EIO on a character device, EPIPE          -> "Device fault"
//   anything else (EIO on a file included)    -> "Device I/O error"
std::string printer_fault_message(int err, bool character_device);
// The cause of a printer fault for the report: what failed and the
// system's reason, or for a time-out how long nothing moved.
std::string printer_cause(const std::string& what, int err, const PrinterPort& port);

// A file (created when missing, appended to) or a character device. A path
// under /dev/ is never created: a missing device is "Device unavailable".
std::unique_ptr<PrinterPort> make_file_port(std::filesystem::path path);

// A spooler command run without a shell, fed the bytes on its standard
// input; its output goes to /dev/null so that it cannot disturb the screen.
// One job from the first write to close.
std::unique_ptr<PrinterPort> make_spooler_port(std::vector<std::string> argv);

// One PDF document per printer job, written beside path and renamed into
// place at the job's close. Loads the paged ports' module on first use;
// a module that cannot be loaded is "Device unavailable", with the reason.
std::unique_ptr<PrinterPort> make_pdf_port(std::filesystem::path path, PaperSize paper);

// One CUPS job per printer job: the job's PDF, or with raw its bytes as
// printed. queue "" is the default queue. From the same module.
// before_step, when given, is called before each request (a test stops the
// server there).
std::unique_ptr<PrinterPort> make_cups_port(std::string queue, bool raw, PaperSize paper,
                                            CupsStepHook before_step = {});

// Writes all of bytes to fd, which is non-blocking, retrying after signals
// and waiting while the device takes nothing; port.before_wait() is called
// before the first wait. Returns 0, or the errno of the write that failed
// (ETIMEDOUT when nothing was taken for port.timeout()); `taken` counts the
// bytes the device accepted.
int write_fully(int fd, std::string_view bytes, std::size_t& taken, const PrinterPort& port);

// Sleeps a little between two looks at a printer that has not moved yet:
// 1 ms at first, doubling up to 50 ms.
class PrinterNap {
 public:
  void operator()();

 private:
  int ms_ = 1;
};

// Holds SIGPIPE back while writing to a printer, so that a reader that has
// gone away (a spooler, a named pipe) shows as EPIPE instead of ending the
// program.
struct SigpipeHeld : SignalHeld {
  SigpipeHeld() : SignalHeld(SIGPIPE) {}
};

}  // namespace testbank
