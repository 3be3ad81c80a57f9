/*
 * Turns printed pages into positioned text on PDF pages. sheets_of settles how many line positions
 * a page gets, pdf_layout turns that grid into points, and add_page hands both to the document.
 * The grid carries over between pages, so they must come in print order.
 */
#include "printer/paged/pdf_render.h"

#include <algorithm>

#include "printer/paged/pdf_document.h"
#include "printer/paged/pdf_font.h"

namespace testbank {

namespace {

constexpr int kColumns = 80;
constexpr int kFirstGrid = 66;     // a page of 54 lines, with its footer lines
constexpr int kShortestPage = 60;  // a page of 48 lines, with its footer lines
constexpr double kMargin = 36;     // half an inch
constexpr double kAscent = 0.76;   // of the font's box-drawing glyphs, in em

}  // namespace

PdfLayout pdf_layout(const PaperSize& paper, int grid) {
  double advance = PdfFont::get().advance / 1000;  // of one column, in em
  PdfLayout at;
  double widest = (paper.width - 2 * kMargin) / kColumns;
  at.pitch = (paper.height - 2 * kMargin) / grid;
  // The tighter direction wins: Letter at 66 lines has a pitch of 720 / 66 = 10.91, while an
  // advance of 0.6 would allow 11.25 across.
  at.font_size = std::min(widest / advance, at.pitch);
  at.column_width = advance * at.font_size;
  at.left = (paper.width - kColumns * at.column_width) / 2;
  at.top = kMargin;
  return at;
}

std::vector<PdfSheet> sheets_of(const PrintedPage& page, int& grid) {
  const std::vector<std::string_view>& lines = page.lines;
  if (page.ended) {
    // A closed page below 60 lines leaves the grid alone; one of 70 lines makes it 70, also for
    // short pages after it.
    if (static_cast<int>(lines.size()) >= kShortestPage) grid = static_cast<int>(lines.size());
    return {{lines, grid}};
  }
  std::vector<PdfSheet> sheets;
  // With a grid of 66, 100 open lines give sheets of 66 and 34; no lines give no sheet.
  for (std::size_t from = 0; from < lines.size(); from += grid) {
    std::size_t to = std::min(lines.size(), from + grid);
    sheets.push_back({{lines.begin() + from, lines.begin() + to}, grid});
  }
  return sheets;
}

std::vector<PdfSheet> pdf_sheets(const std::vector<PrintedPage>& pages) {
  std::vector<PdfSheet> sheets;
  int grid = kFirstGrid;
  for (const PrintedPage& page : pages)
    for (PdfSheet& sheet : sheets_of(page, grid)) sheets.push_back(std::move(sheet));
  return sheets;
}

PdfRenderer::PdfRenderer(PaperSize paper)
    : paper_(std::move(paper)), document_(paper_.width, paper_.height), grid_(kFirstGrid) {}

void PdfRenderer::add_page(const PrintedPage& page) {
  for (const PdfSheet& sheet : sheets_of(page, grid_)) {
    PdfLayout at = pdf_layout(paper_, sheet.grid);
    // The em box of each line centred in its line's place.
    double baseline = at.top + (at.pitch - at.font_size) / 2 + kAscent * at.font_size;
    // PDF measures y upwards from the bottom edge, the layout downwards from the top.
    document_.add_page({sheet.lines, at.left, paper_.height - baseline, at.pitch, at.font_size});
  }
}

void PdfRenderer::finish(std::string_view title) { document_.finish(title); }

void PdfRenderer::roll_back(const Mark& mark) {
  document_.roll_back(mark.document);
  // Without this, a short page added again could take the grid of a later page.
  grid_ = mark.grid;
}

std::string render_pdf(const std::vector<PrintedPage>& pages, const PaperSize& paper,
                       std::string_view title) {
  PdfRenderer renderer(paper);
  for (const PrintedPage& page : pages) renderer.add_page(page);
  renderer.finish(title);
  return renderer.take_bytes();
}

}  // namespace testbank
