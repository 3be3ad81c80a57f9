#pragma once
// A printer job cut into its printed pages: the bytes the channel sent
// (lines ending in CR LF) and the page ends it reported.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testbank {

struct PrintedPage {
  std::vector<std::string_view> lines;  // CP437 bytes, without the line ends
  bool ended = false;                   // closed by a page end, not by the job's close
};

class PageCollector {
 public:
  void add(std::string_view bytes);
  void end_page();
  // Takes back the page end just made: the page is open again.
  void reopen_page();
  // The pages so far; lines after the last page end form an open last page.
  // Their lines point into the collector: valid until it next changes.
  std::vector<PrintedPage> pages() const;
  const std::string& bytes() const { return bytes_; }
  bool empty() const { return bytes_.empty(); }
  void clear();

 private:
  std::string bytes_;  // everything sent, for a port that sends the text itself
  // Each line as (first byte, end) in bytes_, and the lines each page
  // end closed.
  std::vector<std::pair<std::size_t, std::size_t>> lines_;
  std::vector<std::size_t> page_ends_;
  std::size_t line_start_ = 0;  // of the line not yet ended
  // Before the last page end: the lines and the start of the open line.
  std::pair<std::size_t, std::size_t> before_end_{0, 0};
};

}  // namespace testbank
