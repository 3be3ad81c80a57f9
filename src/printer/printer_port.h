#pragma once
// Where printed bytes go (PrinterPort), its fault, and make_printer_port,
// which picks the port for a destination.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/runtime_failure.h"

namespace testbank {

// The printer stopped taking bytes part-way through a write: the first
// `taken` bytes reached it, the rest did not.
struct PrinterFault : RuntimeFailure {
  PrinterFault(std::string message, std::size_t taken)
      : RuntimeFailure(std::move(message), "printer_line"), taken(taken) {}
  std::size_t taken;
};

// Where printed bytes go: a file, a character device, a spooler command
// (and the paged ports). A port knows jobs: open starts one, then lines
// (write) and page ends (end_page) follow, and close ends it.
//
// open, end_page and close throw RuntimeFailure (a printer fault); write
// throws PrinterFault, or RuntimeFailure when nothing at all was taken.
// A close that fails leaves the port without a job, as abandon does.
//
// Whole-job ports (whole_jobs() true: spooler, PDF, CUPS) print a job only
// when the whole of it was taken: close returns only then. After any fault
// the channel abandons the job, and the step done again sends the whole job
// from its first byte in a new job. A whole-job port that keeps a failed
// job itself (keeps_failed_jobs() true: PDF, CUPS) is not abandoned and
// sent the job again: it holds the job as it stood before the call that
// failed, and the next open() goes on with it; abandon() drops it. Other
// ports (a file, a device) keep what they took; a line done again goes on
// where the paper stands.
//
// No wait is endless: an open, write or close that makes no progress for
// timeout() fails with "Device timeout". Before a port starts waiting on
// the printer it calls before_wait(), so that the screen can be shown.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual void open() = 0;
  virtual void write(std::string_view bytes) = 0;
  virtual void close() = 0;
  // A printed page ends here (after its footer and closing blank lines).
  // Text ports ignore it; a paged port starts a new page.
  virtual void end_page() {}
  // The title of the job (the test title, CP437): a PDF's title, a CUPS
  // job's name. Ports that send bytes ignore it.
  virtual void set_title(const std::string&) {}
  // Drops the job: after a fault, or when the program ends on a failure.
  // A whole-job port prints none of it. Never throws.
  virtual void abandon() {
    try {
      close();
    } catch (...) {
    }
  }
  virtual bool whole_jobs() const { return false; }
  virtual bool keeps_failed_jobs() const { return false; }

  static constexpr std::chrono::milliseconds kDefaultTimeout{30000};
  void set_timeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
  std::chrono::milliseconds timeout() const { return timeout_; }
  void set_before_wait(std::function<void()> hook) { before_wait_ = std::move(hook); }
  void before_wait() const {
    if (before_wait_) before_wait_();
  }

 private:
  std::chrono::milliseconds timeout_ = kDefaultTimeout;
  std::function<void()> before_wait_;
};

// destination: "" -> PRINTER.TXT in dir, appended; "|command args" -> a
// spooler started without a shell; "pdf:FILE" or a path ending in .pdf -> a
// PDF document per job; "cups:[QUEUE][?raw]" -> a CUPS job per job;
// anything else -> that file or device. paper: "a4", "letter", or "" for
// the system's default.
// A destination that can never work ("|" alone, a quote left open, "pdf:"
// without a file) throws std::invalid_argument with the reason.
std::unique_ptr<PrinterPort> make_printer_port(const std::string& destination,
                                               const std::filesystem::path& dir = ".",
                                               const std::string& paper = "");

}  // namespace testbank
