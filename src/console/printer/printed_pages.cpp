/*
 * Cuts a byte stream into lines at CR LF and gathers them into pages at each end_page, keeping the
 * raw bytes alongside. pages() works on copies, so asking for it mid-job leaves the open line and
 * page as they are.
 */
#include "console/printer/printed_pages.h"

namespace testbank {

void PageCollector::add(std::string_view bytes) {
  bytes_.append(bytes);
  for (char ch : bytes) {
    partial_ += ch;
    // Testing the partial line, not the input, finds a CR LF split over two add() calls; a lone LF
    // stays in the text.
    if (ch == '\n' && partial_.size() >= 2 && partial_[partial_.size() - 2] == '\r') {
      partial_.resize(partial_.size() - 2);
      current_.lines.push_back(std::move(partial_));
      partial_.clear();
    }
  }
}

void PageCollector::end_page() {
  if (!partial_.empty()) current_.lines.push_back(std::move(partial_));
  partial_.clear();
  current_.ended = true;
  pages_.push_back(std::move(current_));
  current_ = PrintedPage{};
}

std::vector<PrintedPage> PageCollector::pages() const {
  std::vector<PrintedPage> all = pages_;
  PrintedPage last = current_;
  if (!partial_.empty()) last.lines.push_back(partial_);
  if (!last.lines.empty()) all.push_back(std::move(last));
  return all;
}

void PageCollector::clear() { *this = PageCollector{}; }

}  // namespace testbank
