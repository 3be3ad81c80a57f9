/*
 * Runs poppler's command-line tools and parses what they print, so that tests can compare a PDF
 * with the lines sent to the printer. text_on_grid uses the renderer's own pdf_layout to turn word
 * positions back into rows and columns, and as_utf8 brings the expected lines into the same form.
 * A command that fails gives no pages or a count of -1, not an exception.
 */
#include "support/pdf_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <regex>
#include <sstream>

#include "base/cp437.h"
#include "printer/paged/pdf_render.h"

namespace testbank::test {

namespace {

std::string rstrip(std::string s) {
  // For a string of spaces only, the search gives npos, and npos + 1 is 0, so the whole string is
  // erased.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::string unescape(std::string s) {
  // The ampersand comes last: "&amp;lt;" must become "&lt;" and not go on to "<".
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (auto [from, to] : entities)
    for (std::size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, std::strlen(from), to);
  return s;
}

std::size_t utf8_length(const std::string& s) {
  std::size_t n = 0;
  // Continuation bytes have the form 10xxxxxx and are not counted, so a three-byte line-drawing
  // character counts as one column.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

std::string run(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

// The text of each PDF page rebuilt on the page grid from the positions
// that pdftotext gives each word: line by line, column by column (UTF-8,
// trailing spaces dropped).
std::vector<Page> text_on_grid(const std::string& pdf, const PaperSize& paper,
                               const std::vector<int>& grids) {
  PdfLayout at;
  int grid = 0;
  std::string xml = run("pdftotext -bbox '" + pdf + "' -");
  std::vector<Page> pages;
  std::regex page_tag("<page "), word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)re");
  std::istringstream in(xml);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, page_tag)) {
      // The new page is not in the list yet, so the list's size is its index in grids.
      grid = pages.size() < grids.size() ? grids[pages.size()] : 66;
      at = pdf_layout(paper, grid);
      pages.emplace_back(grid);
    }
    if (!std::regex_search(line, m, word) || pages.empty()) continue;
    // Rounding absorbs small errors in the position: with a left edge of 36 and columns 6 wide,
    // 65.9 gives 4.98 and so column 5.
    int col = static_cast<int>(std::lround((std::stod(m[1]) - at.left) / at.column_width));
    // The middle of the word lies well inside its line, so cutting off the fraction is enough:
    // with top 36 and pitch 12, a middle of 66 gives 2.5 and so row 2.
    double middle = (std::stod(m[2]) + std::stod(m[3])) / 2;
    int row = static_cast<int>((middle - at.top) / at.pitch);
    if (row < 0 || row >= grid || col < 0) {
      ADD_FAILURE() << "word off the grid: " << line;
      continue;
    }
    std::string& text = pages.back()[row];
    std::size_t have = utf8_length(text);
    // The gap is counted in characters, not bytes, or a line with line-drawing characters would
    // get too few spaces.
    if (have < static_cast<std::size_t>(col)) text.append(col - have, ' ');
    text += unescape(m[4]);
  }
  return pages;
}

Page as_utf8(const Page& page) {
  Page out;
  for (const std::string& line : page) out.push_back(rstrip(cp437_to_utf8(line)));
  return out;
}

int page_count(const std::string& pdf) {
  std::smatch m;
  std::string info = run("pdfinfo '" + pdf + "'");
  return std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(m[1]) : -1;
}

}  // namespace testbank::test
