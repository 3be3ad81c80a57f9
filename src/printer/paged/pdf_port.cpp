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

// Each page is made into PDF as soon as it is closed, and the PDF goes to
// the job's scratch file a few pages at a time; the file is renamed into
// place when the job is whole. So the job is held neither as its text nor
// as its PDF. A step that fails leaves the job as it was before it: the
// document rolled back, its bytes so far read back from the scratch file
// (which is removed, so that no half file stays beside the named one), to
// be written again by the step done again.
class PdfFilePort : public JobPort {
 public:
  PdfFilePort(std::filesystem::path path, PaperSize paper)
      : path_(std::move(path)), paper_(std::move(paper)) {}

 protected:
  void page_closed(PageCollector& job) override {
    in_step([&] {
      for (const PrintedPage& page : job.pages()) renderer().add_page(page);
      take_bytes(false);
    });
    job.clear();
  }
  void job_dropped() override {
    renderer_.reset();
    file_.reset();
    written_ = 0;
    unwritten_.clear();
    lost_ = false;
  }

  void deliver(const PrinterJob& job) override {
    in_step([&] {
      for (const PrintedPage& page : job.content.pages()) renderer().add_page(page);
      renderer().finish(job.title);
      take_bytes(true);
      if (int err = file_->put_in_place()) throw file_fault(err, file_name());
    });
    file_.reset();
    ++jobs_;
  }

 private:
  static constexpr std::size_t kWriteSize = 64 * 1024;

  PdfRenderer& renderer() {
    if (!renderer_) {
      renderer_.emplace(paper_);
      unwritten_ = renderer_->take_bytes();  // the file's header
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
      keep_in_memory(mark.document.taken);
      throw;
    }
  }

  // The bytes the document made go after those taken before; they are
  // written once there are enough of them (all of them at the end).
  void take_bytes(bool all) {
    unwritten_ += renderer().take_bytes();
    if (unwritten_.size() < kWriteSize && !all) return;
    SignalHeld size_limit(SIGXFSZ);  // a write past the file-size limit fails with EFBIG
    int err = 0;
    if (!file_) {
      file_ = std::make_unique<ScratchFile>(file_name());
      err = file_->create();
    }
    if (err == 0) err = write_all_bytes(file_->fd(), unwritten_);
    if (err != 0) {
      size_limit.discard();
      throw file_fault(err, file_name());
    }
    written_ += unwritten_.size();
    unwritten_.clear();
  }

  // After a failed step: the first `taken` bytes of the document, written
  // or not, are kept in memory and the scratch file is removed.
  void keep_in_memory(std::size_t taken) {
    std::string bytes(written_, '\0');
    std::size_t got = 0;
    while (file_ && got < written_) {
      ssize_t n = ::pread(file_->fd(), bytes.data() + got, written_ - got, static_cast<off_t>(got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    // Not read back whole: the job cannot be made whole any more, and every
    // step done again fails until it is dropped.
    if (got < written_) lost_ = true;
    bytes += unwritten_;
    bytes.resize(taken);
    unwritten_ = std::move(bytes);
    written_ = 0;
    file_.reset();
  }

  std::filesystem::path path_;
  PaperSize paper_;
  std::optional<PdfRenderer> renderer_;  // the job's pages so far
  std::unique_ptr<ScratchFile> file_;    // holds the first written_ bytes of the document
  std::size_t written_ = 0;
  std::string unwritten_;                // the bytes taken from the document after those
  bool lost_ = false;                    // the written bytes could not be read back
  int jobs_ = 0;  // written in this run
};

}  // namespace

std::unique_ptr<PrinterPort> new_pdf_port(std::filesystem::path path, PaperSize paper) {
  return std::make_unique<PdfFilePort>(std::move(path), std::move(paper));
}

}  // namespace testbank
