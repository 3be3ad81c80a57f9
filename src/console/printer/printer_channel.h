#pragma once
// The printer: lines of items sent as raw bytes with CR LF line ends, no
// line longer than 80 characters.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/runtime_failure.h"

namespace testbank {

// The printer stopped taking bytes part-way through a write: the first
// `taken` bytes reached it, the rest did not.
struct PrinterFault : RuntimeFailure {
  PrinterFault(std::string message, std::size_t taken)
      : RuntimeFailure(std::move(message), "printer_line", true), taken(taken) {}
  std::size_t taken;
};

// Where printed bytes go: a file, a character device, a spooler command
// (and the paged ports). A port knows jobs: open starts one, then lines
// (write) and page ends (end_page) follow, and close ends it.
//
// open, end_page and close throw RuntimeFailure (printer_fault set); write
// throws PrinterFault, or RuntimeFailure when nothing at all was taken.
// A close that fails leaves the port without a job, as abandon does.
//
// Whole-job ports (whole_jobs() true: spooler, PDF, CUPS) print a job only
// when the whole of it was taken: close returns only then. After any fault
// the channel abandons the job, and the step done again sends the whole job
// from its first byte in a new job. Other ports (a file, a device) keep what
// they took; a line done again goes on where the paper stands.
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

// A text or a whole number (written in the number display form).
using PrintItem = std::variant<std::string, double>;

class PrinterChannel {
 public:
  explicit PrinterChannel(std::unique_ptr<PrinterPort> port);
  ~PrinterChannel();
  PrinterChannel(const PrinterChannel&) = delete;
  PrinterChannel& operator=(const PrinterChannel&) = delete;

  // Sends the items, then a line end; starts a job on first use. A fault
  // leaves the column counting the characters that reached the paper.
  void printer_line(const std::vector<PrintItem>& items = {});
  // Ends the job (for a spooler: hands it over); the next printer_line
  // starts another. Throws RuntimeFailure when the job failed; done again,
  // it sends the failed job once more first.
  void close();
  // Hands over a job that has had no fault and drops one that has; never
  // throws. For the end of the program on a failure.
  void release();
  // Tells the port that the page ends after the lines sent so far.
  void end_page();
  void set_job_title(const std::string& title) { port_->set_title(title); }
  int column() const { return column_; }
  // Called before the port waits on the printer.
  void set_before_wait(std::function<void()> hook) { port_->set_before_wait(std::move(hook)); }
  PrinterPort& port() { return *port_; }

 private:
  void begin_job();
  void resend_job();
  void job_failed();
  void put(char ch);
  void line_end();
  std::unique_ptr<PrinterPort> port_;
  bool open_ = false;    // the port has a job open
  bool resend_ = false;  // the job failed: the next step sends it again whole
  int column_ = 0;
  // What a whole-job port has been sent in this job, and where its pages
  // end, so that a failed job can be sent again from its first byte.
  std::string job_;
  std::vector<std::size_t> page_ends_;
  // The line being built: its bytes and the column after each of them.
  std::string line_;
  std::vector<int> columns_;
  int line_column_ = 0;
};

}  // namespace testbank
