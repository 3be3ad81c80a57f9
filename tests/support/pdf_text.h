#pragma once
// Reading a PDF back with poppler's tools: its page count, its info, and
// the text of each page rebuilt on the page's line grid.
#include <string>
#include <vector>

#include "printer/paper_size.h"

namespace testbank::test {

using Page = std::vector<std::string>;

// The standard output of a shell command.
std::string run(const std::string& command);
int page_count(const std::string& pdf);

// The text of each PDF page rebuilt from the positions that pdftotext
// gives each word: line by line on the page's grid of lines (grids[page],
// 66 where none is given), column by column; UTF-8 without trailing spaces.
std::vector<Page> text_on_grid(const std::string& pdf, const PaperSize& paper,
                               const std::vector<int>& grids);

// Printed lines (CP437) as pdftotext gives them back.
Page as_utf8(const Page& page);

}  // namespace testbank::test
