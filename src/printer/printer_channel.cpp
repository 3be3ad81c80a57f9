#include "printer/printer_channel.h"

#include <algorithm>

#include "base/number_form.h"

namespace testbank {

namespace {
constexpr int kWidth = 80;

// The item's text; a number's written into `number`.
std::string_view item_text(const PrintItem& item, std::string& number) {
  if (const double* n = std::get_if<double>(&item)) return number = number_form(*n);
  return std::get<std::string>(item);
}
}  // namespace

PrinterChannel::PrinterChannel(std::unique_ptr<PrinterPort> port) : port_(std::move(port)) {}

PrinterChannel::~PrinterChannel() { release(); }

// The port has a job open and holds everything the job has been sent.
void PrinterChannel::begin_job() {
  if (open_) return;
  try {
    port_->open();
    open_ = true;
    if (resend_) resend_job();
  } catch (...) {
    job_failed();
    throw;
  }
}

// The failed job again, from its first byte, with its page ends.
void PrinterChannel::resend_job() {
  std::size_t from = 0;
  for (std::size_t end : page_ends_) {
    if (end > from) port_->write(std::string_view(job_).substr(from, end - from));
    port_->end_page();
    from = end;
  }
  if (from < job_.size()) port_->write(std::string_view(job_).substr(from));
  resend_ = false;
}

// A whole-job port prints nothing of a failed job: it is dropped (or kept
// by the port), and the step done again sends it whole in a new job (or
// goes on with the kept one). Other ports keep what they took and go on.
void PrinterChannel::job_failed() {
  if (!port_->whole_jobs()) return;
  if (open_ && !port_->keeps_failed_jobs()) port_->abandon();
  open_ = false;
  resend_ = true;
}

void PrinterChannel::close() {
  if (!open_ && !resend_) return;
  begin_job();
  try {
    port_->close();
  } catch (...) {
    open_ = false;  // the port has dropped the job
    if (port_->whole_jobs()) resend_ = true;
    throw;
  }
  open_ = false;
  column_ = 0;
  job_.clear();
  page_ends_.clear();
}

void PrinterChannel::release() {
  try {
    if (resend_) {
      resend_ = false;
      job_.clear();
      page_ends_.clear();
      if (port_->keeps_failed_jobs()) port_->abandon();
    } else {
      close();
    }
  } catch (...) {
  }
  if (open_) port_->abandon();
  open_ = false;
}

void PrinterChannel::end_page() {
  if (!open_ && !resend_) return;
  begin_job();
  try {
    port_->end_page();
  } catch (...) {
    job_failed();
    throw;
  }
  if (resends_jobs()) page_ends_.push_back(job_.size());
}

// The text goes on the line; the line ends where its 80th character is.
// Control characters take no column.
void PrinterChannel::put(std::string_view text) {
  while (!text.empty()) {
    std::size_t n = 0;
    while (n < text.size() && line_column_ < kWidth)
      line_column_ += static_cast<unsigned char>(text[n++]) >= 32;
    line_.append(text.substr(0, n));
    text.remove_prefix(n);
    if (line_column_ == kWidth) line_end();
  }
}

void PrinterChannel::line_end() {
  line_ends_.push_back(line_.size());
  line_ += "\r\n";
  line_column_ = 0;
}

// The column the paper stands at when the printer took only the first
// `taken` bytes of the line.
int PrinterChannel::column_after(std::size_t taken) const {
  int column = column_;
  std::size_t at = 0;
  for (std::size_t end : line_ends_) {
    for (; at < std::min(taken, end); ++at) column += static_cast<unsigned char>(line_[at]) >= 32;
    if (taken <= end) return column;
    column = 0;
    at = end + 2;
  }
  return column;
}

// The whole line is built first and handed to the port in one write; where
// it was broken is kept so that a fault part-way leaves the column as the
// paper has it. A whole-job port keeps nothing of a failed line: the column
// stays where the line began.
void PrinterChannel::printer_line(const std::vector<PrintItem>& items) {
  begin_job();
  line_.clear();
  line_ends_.clear();
  line_column_ = column_;
  std::string number;
  for (const PrintItem& item : items) {
    std::string_view text = item_text(item, number);
    if (line_column_ != 0 && static_cast<int>(text.size()) > kWidth - line_column_) line_end();
    put(text);
  }
  line_end();
  try {
    port_->write(line_);
  } catch (const PrinterFault& fault) {
    if (port_->whole_jobs()) {
      job_failed();
    } else if (fault.taken > 0 && fault.taken <= line_.size()) {
      column_ = column_after(fault.taken);
    }
    throw;
  } catch (...) {
    job_failed();
    throw;
  }
  if (resends_jobs()) job_ += line_;
  column_ = 0;
}

}  // namespace testbank
