/*
 * Keeps a job's bytes in one string. Lines and pages are positions in it, which stay right when it
 * grows and moves. add finds lines, end_page closes a page over them, and pages cuts views on
 * demand.
 */
#include "printer/paged/printed_pages.h"

#include <cstring>

namespace testbank {

void PageCollector::add(std::string_view bytes) {
  std::size_t from = bytes_.size();
  bytes_.append(bytes);
  // A line ends at CR LF; a LF alone is part of the line. The CR may have
  // come with the bytes before.
  const char* data = bytes_.data();
  for (std::size_t at = from; at < bytes_.size(); ++at) {
    const void* found = std::memchr(data + at, '\n', bytes_.size() - at);
    if (!found) break;
    at = static_cast<const char*>(found) - data;
    // The first test keeps the look back inside the current line, so a LF that opens a line is
    // never paired with a CR before it.
    if (at > line_start_ && data[at - 1] == '\r') {
      lines_.emplace_back(line_start_, at - 1);
      line_start_ = at + 1;
    }
  }
}

void PageCollector::end_page() {
  before_end_ = {lines_.size(), line_start_};
  if (line_start_ < bytes_.size()) lines_.emplace_back(line_start_, bytes_.size());
  line_start_ = bytes_.size();
  page_ends_.push_back(lines_.size());
}

void PageCollector::reopen_page() {
  // Undoes one end_page, and only before more is added; a line closed without CR LF becomes open
  // text again.
  page_ends_.pop_back();
  lines_.resize(before_end_.first);
  line_start_ = before_end_.second;
}

std::vector<PrintedPage> PageCollector::pages() const {
  std::vector<PrintedPage> all;
  std::string_view text = bytes_;
  auto page_of = [&](std::size_t first, std::size_t end, bool ended) {
    PrintedPage page{{}, ended};
    page.lines.reserve(end - first);
    for (std::size_t i = first; i < end; ++i)
      page.lines.push_back(text.substr(lines_[i].first, lines_[i].second - lines_[i].first));
    return page;
  };
  std::size_t first = 0;
  for (std::size_t end : page_ends_) {
    all.push_back(page_of(first, end, true));
    first = end;
  }
  PrintedPage last = page_of(first, lines_.size(), false);
  if (line_start_ < bytes_.size()) last.lines.push_back(text.substr(line_start_));
  if (!last.lines.empty()) all.push_back(std::move(last));
  return all;
}

void PageCollector::clear() { *this = PageCollector{}; }

}  // namespace testbank
