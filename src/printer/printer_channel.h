#pragma once
// The printer: lines of items sent as raw bytes with CR LF line ends, no
// line longer than 80 characters.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "printer/print_item.h"
#include "printer/printer_port.h"

namespace testbank {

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
  void put(std::string_view text);
  void line_end();
  int column_after(std::size_t taken) const;
  std::unique_ptr<PrinterPort> port_;
  bool open_ = false;    // the port has a job open
  bool resend_ = false;  // the job failed: the next step sends it again whole
  int column_ = 0;
  // A failed job is sent again by the channel, not kept by the port.
  bool resends_jobs() const { return port_->whole_jobs() && !port_->keeps_failed_jobs(); }
  // What such a port has been sent in this job, and where its pages end,
  // so that a failed job can be sent again from its first byte.
  std::string job_;
  std::vector<std::size_t> page_ends_;
  // The line being built: its bytes, where the channel ended it (CR LF),
  // and its column so far.
  std::string line_;
  std::vector<std::size_t> line_ends_;
  int line_column_ = 0;
};

}  // namespace testbank
