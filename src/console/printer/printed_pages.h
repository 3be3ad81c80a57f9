#pragma once
// A printer job cut into its printed pages: the bytes the channel sent
// (lines ending in CR LF) and the page ends it reported.
#include <string>
#include <string_view>
#include <vector>

namespace testbank {

struct PrintedPage {
  std::vector<std::string> lines;  // CP437 bytes, without the line ends
  bool ended = false;              // closed by a page end, not by the job's close
};

class PageCollector {
 public:
  void add(std::string_view bytes);
  void end_page();
  // The pages so far; lines after the last page end form an open last page.
  std::vector<PrintedPage> pages() const;
  const std::string& bytes() const { return bytes_; }
  bool empty() const { return bytes_.empty(); }
  void clear();

 private:
  std::string bytes_;  // everything sent, for a port that sends the text itself
  std::vector<PrintedPage> pages_;
  PrintedPage current_;
  std::string partial_;  // a line not yet ended
};

}  // namespace testbank
