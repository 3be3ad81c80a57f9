#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "base/replace_file.h"
#include "base/signal_held.h"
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

// Each page is made into PDF as soon as it is closed and written to the
// job's scratch file, which is renamed into place when the job is whole: the
// job is held neither as its text nor as its PDF. A step that fails leaves
// the job as it was before it: the document rolled back, its bytes so far
// read back from the scratch file (which is removed, so that no half file
// stays beside the named one), to be written again by the step done again.
class PdfFilePort : public JobPort {
 public:
  PdfFilePort(std::filesystem::path path, PaperSize paper)
      : path_(std::move(path)), paper_(std::move(paper)) {}

 protected:
  void page_closed(PageCollector& job) override {
    in_step([&] {
      for (const PrintedPage& page : job.pages()) renderer().add_page(page);
      write_new_bytes();
    });
    job.clear();
  }
  void job_dropped() override {
    renderer_.reset();
    file_.reset();
    kept_.clear();
    lost_ = false;
  }

  void deliver(const PrinterJob& job) override {
    in_step([&] {
      for (const PrintedPage& page : job.content.pages()) renderer().add_page(page);
      renderer().finish(job.title);
      write_new_bytes();
      if (int err = file_->put_in_place()) throw file_fault(err, file_name());
    });
    file_.reset();
    ++jobs_;
  }

 private:
  PdfRenderer& renderer() {
    if (!renderer_) {
      renderer_.emplace(paper_);
      kept_ = renderer_->take_bytes();  // the file's header
    }
    return *renderer_;
  }

  std::filesystem::path file_name() const { return job_file(path_, jobs_ + 1); }

  template <class Step>
  void in_step(Step&& step) {
    if (lost_) throw file_fault(EIO, file_name());
    const PdfRenderer::Mark mark = renderer().mark();
    try {
      step();
    } catch (...) {
      renderer().roll_back(mark);
      keep_written(mark.document.taken);
      throw;
    }
  }

  // The bytes made since the last write go to the scratch file, made when
  // the first page is written.
  void write_new_bytes() {
    SignalHeld size_limit(SIGXFSZ);  // a write past the file-size limit fails with EFBIG
    std::string bytes = renderer().take_bytes();
    if (!file_) {
      auto file = std::make_unique<ScratchFile>(file_name());
      int err = file->create();
      if (err == 0) err = write_all_bytes(file->fd(), kept_);
      if (err != 0) {
        size_limit.discard();
        throw file_fault(err, file_name());
      }
      kept_.clear();
      file_ = std::move(file);
    }
    if (int err = write_all_bytes(file_->fd(), bytes)) {
      size_limit.discard();
      throw file_fault(err, file_name());
    }
  }

  // After a failed step: the first `size` bytes of the scratch file, which
  // the document had made before the step, are kept here instead.
  void keep_written(std::size_t size) {
    if (!file_) return;
    kept_.resize(size);
    std::size_t got = 0;
    while (got < size) {
      ssize_t n = ::pread(file_->fd(), kept_.data() + got, size - got, static_cast<off_t>(got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    file_.reset();
    // Not read back whole: the job cannot be made whole any more, and every
    // step done again fails until it is dropped.
    if (got < size) lost_ = true;
  }

  std::filesystem::path path_;
  PaperSize paper_;
  std::optional<PdfRenderer> renderer_;  // the job's pages so far
  std::unique_ptr<ScratchFile> file_;    // holds the document's bytes taken so far
  std::string kept_;                     // or these do, when there is no file
  bool lost_ = false;                    // they could not be read back
  int jobs_ = 0;  // written in this run
};

}  // namespace

std::unique_ptr<PrinterPort> new_pdf_port(std::filesystem::path path, PaperSize paper) {
  return std::make_unique<PdfFilePort>(std::move(path), std::move(paper));
}

}  // namespace testbank
