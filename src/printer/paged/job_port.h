#pragma once
// A port that takes a whole printer job before anything leaves the program:
// the lines and page ends from open to close are kept, and close hands the
// job over in one piece (a PDF file renamed into place, a CUPS job). A job
// whose hand-over failed is dropped with nothing of it printed; the channel
// sends it again whole.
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
  void set_title(const std::string& title) override { title_ = title; }

 protected:
  // Hands the job over; throws RuntimeFailure (printer fault) when it could
  // not, having taken nothing.
  virtual void deliver(const PrinterJob& job) = 0;
  // A page of the job was closed: the only page in `job`. A port that makes
  // the page at once may take it and clear the collector.
  virtual void page_closed(PageCollector& job) { (void)job; }
  // The job is dropped (delivered, failed or abandoned).
  virtual void job_dropped() {}

 private:
  void drop();
  PageCollector job_;
  bool started_ = false;  // something was written in this job
  std::string title_;
};

}  // namespace testbank
