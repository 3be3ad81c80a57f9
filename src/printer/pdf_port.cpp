#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "printer/ports.h"
#include "printer/job_port.h"
#include "printer/pdf_render.h"

namespace testbank {

namespace {

RuntimeFailure file_fault(int err) {
  return RuntimeFailure(printer_fault_message(err, false), "close_printer", true);
}

// Writes bytes to a new file beside target and renames it into place, so
// that target is the whole document or is left as it was.
void replace_file(const std::filesystem::path& target, const std::string& bytes,
                  const PrinterPort& port) {
  std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
  std::string temp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) throw file_fault(errno);
  mode_t mask = ::umask(0);
  ::umask(mask);
  std::size_t taken = 0;
  int err = ::fchmod(fd, 0666 & ~mask) < 0 ? errno : write_fully(fd, bytes, taken, port);
  if (err == 0 && ::fsync(fd) < 0) err = errno;
  if (::close(fd) < 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), target.c_str()) < 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    throw file_fault(err);
  }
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

class PdfFilePort : public JobPort {
 public:
  PdfFilePort(std::filesystem::path path, PaperSize paper)
      : path_(std::move(path)), paper_(std::move(paper)) {}

 protected:
  void deliver(const PrinterJob& job) override {
    std::string pdf = render_pdf(job.content.pages(), paper_, job.title);
    replace_file(job_file(path_, jobs_ + 1), pdf, *this);
    ++jobs_;
  }

 private:
  std::filesystem::path path_;
  PaperSize paper_;
  int jobs_ = 0;  // written in this run
};

}  // namespace

std::unique_ptr<PrinterPort> make_pdf_port(std::filesystem::path path, PaperSize paper) {
  return std::make_unique<PdfFilePort>(std::move(path), std::move(paper));
}

}  // namespace testbank
