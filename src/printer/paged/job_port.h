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
  void write(std::string_view bytes) override { job_.add(bytes); }
  void end_page() override { job_.end_page(); }
  void close() override;
  void abandon() override { job_.clear(); }
  bool whole_jobs() const override { return true; }
  void set_title(const std::string& title) override { title_ = title; }

 protected:
  // Hands the job over; throws RuntimeFailure (printer fault) when it could
  // not, having taken nothing.
  virtual void deliver(const PrinterJob& job) = 0;

 private:
  PageCollector job_;
  std::string title_;
};

}  // namespace testbank
