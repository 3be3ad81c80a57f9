/*
 * Lays items out in lines of 80 columns and sends each character to the port as it comes, so
 * column_ moves only after the port has taken it. The first printer_line opens the port, and after
 * a close() the next one opens it again.
 */
#include "console/printer_channel.h"

#include "console/number_form.h"

namespace testbank {

namespace {
constexpr int kWidth = 80;
}

PrinterChannel::PrinterChannel(std::unique_ptr<PrinterPort> port) : port_(std::move(port)) {}
PrinterChannel::~PrinterChannel() {
  try {
    close();
  } catch (...) {
  }
}

void PrinterChannel::close() {
  if (!open_) return;
  // Reset before the port closes: if that throws, the channel already counts as closed and a
  // second close() does nothing.
  open_ = false;
  column_ = 0;
  port_->close();
}

void PrinterChannel::send(std::string_view bytes) { port_->write(bytes); }

void PrinterChannel::line_end() {
  send("\r\n");
  column_ = 0;
}

void PrinterChannel::printer_line(const std::vector<PrintItem>& items) {
  if (!open_) {
    port_->open();
    open_ = true;
  }
  for (const PrintItem& item : items) {
    std::string text = std::holds_alternative<double>(item) ? number_form(std::get<double>(item))
                                                            : std::get<std::string>(item);
    // At column 75 an item of 5 characters fits and one of 6 starts a new line; at column 0 a
    // longer text is split at 80.
    if (column_ != 0 && static_cast<int>(text.size()) > kWidth - column_) line_end();
    for (char ch : text) {
      send(std::string_view(&ch, 1));
      if (static_cast<unsigned char>(ch) >= 32) ++column_;
      if (column_ == kWidth) line_end();
    }
  }
  line_end();
}

}  // namespace testbank
