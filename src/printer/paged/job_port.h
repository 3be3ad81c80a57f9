#pragma once
// A port that takes a whole printer job before anything leaves the program:
// the lines and page ends from open to close are kept, and close hands the
// job over in one piece (a PDF file renamed into place, a CUPS job). A job
// whose hand-over failed prints nothing; the port keeps it as it was before
// the call that failed, and the next open goes on with it.
#include <string>

#include "printer/printer_port.h"
#include "printer/paged/printed_pages.h"

namespace testbank {

struct PrinterJob {
  const PageCollector& content;
  const std::string& title;  // CP437, "" when no test title was given
};

class JobPort : public PrinterPort {
 public:
  void open() override;
  void write(std::string_view bytes) override;
  void end_page() override;
  void close() override;
  void abandon() override { drop(); }
  bool whole_jobs() const override { return true; }
  bool keeps_failed_jobs() const override { return true; }
  void set_title(const std::string& title) override { title_ = title; }

 protected:
  // Hands the job over; throws RuntimeFailure (printer fault) when it could
  // not, having taken nothing, and with the job left as it was.
  virtual void deliver(const PrinterJob& job) = 0;
  // A page of the job was closed: the only page in `job`. A port that makes
  // the page at once may take it and clear the collector; when it throws,
  // it must have taken nothing.
  virtual void page_closed(PageCollector& job) { (void)job; }
  // The job is dropped (delivered or abandoned).
  virtual void job_dropped() {}

 private:
  void drop();
  PageCollector job_;
  bool started_ = false;  // something was written in this job
  bool failed_ = false;   // the job failed and is kept for the next open
  std::string title_;
};

}  // namespace testbank
