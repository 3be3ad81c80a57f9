#pragma once
// Printed pages as a PDF document: one PDF page for each printed page, 80
// columns of DejaVu Sans Mono (embedded as one subset font), the page's lines
// spread over the paper's height inside half-inch margins. The text is real
// text: a PDF reader can select and search it.
#include <string>
#include <string_view>
#include <vector>

#include "printer/paper_size.h"
#include "printer/paged/pdf_document.h"
#include "printer/paged/pdf_font.h"
#include "printer/paged/printed_pages.h"

namespace testbank {

// Lines on the sheet of a printed page: a closed page spreads its own lines
// (page length + 12, more when a line of 80 characters brought an empty
// line) over the height; a shorter page, and the open page at the close of
// a job, use the grid of the page before it (66 lines at the start). An open
// page longer than its grid goes on over further sheets.
struct PdfSheet {
  std::vector<std::string_view> lines;
  int grid = 0;  // line positions on the sheet, top to bottom
};
std::vector<PdfSheet> pdf_sheets(const std::vector<PrintedPage>& pages);
// The sheets of one page, grid the grid of the page before it (updated).
std::vector<PdfSheet> sheets_of(const PrintedPage& page, int& grid);

// Where the lines of a sheet go, in points from the top left corner.
struct PdfLayout {
  double left = 0;          // of column 1
  double column_width = 0;  // one character
  double top = 0;           // of line 1's place
  double pitch = 0;         // from one line to the next
  double font_size = 0;
};
PdfLayout pdf_layout(const PaperSize& paper, int grid);

// A job's pages made into a PDF one after the other, so that a page can be
// rendered (and its text let go, its bytes written) as soon as it is closed.
class PdfRenderer {
 public:
  explicit PdfRenderer(PaperSize paper);
  void add_page(const PrintedPage& page);
  // title: the document title (CP437), shown by PDF viewers.
  void finish(std::string_view title);
  // The bytes made since the last take (see PdfDocument).
  std::string take_bytes() { return document_.take_bytes(); }

  // The renderer as it stood, taken when every byte made was taken.
  struct Mark {
    PdfDocument::Mark document;
    int grid = 0;
  };
  Mark mark() const { return {document_.mark(), grid_}; }
  void roll_back(const Mark& mark);

 private:
  PaperSize paper_;
  PdfDocument document_;
  int grid_;  // of the page before
};

// title: the document title (CP437), shown by PDF viewers. Throws
// RuntimeFailure (printer fault) when the font cannot be loaded.
std::string render_pdf(const std::vector<PrintedPage>& pages, const PaperSize& paper,
                       std::string_view title);

}  // namespace testbank
