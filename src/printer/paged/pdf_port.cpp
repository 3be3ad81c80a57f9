#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "base/replace_file.h"
#include "printer/ports.h"
#include "printer/paged/job_port.h"
#include "printer/paged/paged_ports.h"
#include "printer/paged/pdf_render.h"

namespace testbank {

namespace {

RuntimeFailure file_fault(int err, const std::filesystem::path& file) {
  return because(RuntimeFailure(printer_fault_message(err, false), "close_printer"),
                 cause_of("cannot write " + file.string(), err));
}

// The file of the n-th job of this run: the named file for the first, then
// NAME-2.pdf, NAME-3.pdf, ... so that a later job never replaces a test
// printed earlier in the same run.
std::filesystem::path job_file(const std::filesystem::path& path, int job) {
  if (job == 1) return path;
  std::filesystem::path named = path;
  named.replace_filename(path.stem().string() + "-" + std::to_string(job) +
                         path.extension().string());
  return named;
}

// Each page is made into PDF as soon as it is closed, so that the job is
// held as its PDF, not as its text as well.
class PdfFilePort : public JobPort {
 public:
  PdfFilePort(std::filesystem::path path, PaperSize paper)
      : path_(std::move(path)), paper_(std::move(paper)) {}

 protected:
  void page_closed(PageCollector& job) override {
    for (const PrintedPage& page : job.pages()) renderer().add_page(page);
    job.clear();
  }
  void job_dropped() override { renderer_.reset(); }

  void deliver(const PrinterJob& job) override {
    for (const PrintedPage& page : job.content.pages()) renderer().add_page(page);
    std::string pdf = renderer().finish(job.title);
    const std::filesystem::path file = job_file(path_, jobs_ + 1);
    if (int err = replace_file(file, pdf)) throw file_fault(err, file);
    ++jobs_;
  }

 private:
  PdfRenderer& renderer() {
    if (!renderer_) renderer_.emplace(paper_);
    return *renderer_;
  }

  std::filesystem::path path_;
  PaperSize paper_;
  std::optional<PdfRenderer> renderer_;  // the job's pages so far
  int jobs_ = 0;  // written in this run
};

}  // namespace

std::unique_ptr<PrinterPort> new_pdf_port(std::filesystem::path path, PaperSize paper) {
  return std::make_unique<PdfFilePort>(std::move(path), std::move(paper));
}

}  // namespace testbank
