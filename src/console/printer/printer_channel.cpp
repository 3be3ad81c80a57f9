#include "console/printer/printer_channel.h"

#include "console/number_form.h"

namespace testbank {

namespace {
constexpr int kWidth = 80;

std::string item_text(const PrintItem& item) {
  if (const double* n = std::get_if<double>(&item)) return number_form(*n);
  return std::get<std::string>(item);
}
}  // namespace

PrinterChannel::PrinterChannel(std::unique_ptr<PrinterPort> port) : port_(std::move(port)) {}

PrinterChannel::~PrinterChannel() {
  try {
    close();
  } catch (...) {
  }
}

void PrinterChannel::close() {
  if (!open_) return;
  open_ = false;
  column_ = 0;
  port_->close();
}

void PrinterChannel::end_page() {
  if (open_) port_->end_page();
}

void PrinterChannel::put(char ch) {
  line_ += ch;
  if (static_cast<unsigned char>(ch) >= 32) ++line_column_;
  columns_.push_back(line_column_);
  if (line_column_ == kWidth) line_end();
}

void PrinterChannel::line_end() {
  line_ += "\r\n";
  line_column_ = 0;
  columns_.push_back(0);
  columns_.push_back(0);
}

// The whole line is built first and handed to the port in one write; the
// column of each byte is kept so that a fault part-way leaves the column as
// the paper has it.
void PrinterChannel::printer_line(const std::vector<PrintItem>& items) {
  if (!open_) {
    port_->open();
    open_ = true;
  }
  line_.clear();
  columns_.clear();
  line_column_ = column_;
  for (const PrintItem& item : items) {
    std::string text = item_text(item);
    if (line_column_ != 0 && static_cast<int>(text.size()) > kWidth - line_column_) line_end();
    for (char ch : text) put(ch);
  }
  line_end();
  try {
    port_->write(line_);
  } catch (const PrinterFault& fault) {
    if (fault.taken > 0 && fault.taken <= columns_.size()) column_ = columns_[fault.taken - 1];
    throw;
  }
  column_ = 0;
}

}  // namespace testbank
