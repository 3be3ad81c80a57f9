#include "console/printer/pdf_render.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>

#include "console/cp437.h"
#include "base/runtime_failure.h"

#ifndef TESTBANK_PDF_FONT
#define TESTBANK_PDF_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
#endif

namespace testbank {

namespace {

constexpr int kColumns = 80;
constexpr int kFirstGrid = 66;     // a page of 54 lines, with its footer lines
constexpr int kShortestPage = 60;  // a page of 48 lines, with its footer lines
constexpr double kMargin = 36;     // half an inch
constexpr double kAscent = 0.76;   // of the font's box-drawing glyphs, in em

RuntimeFailure font_failure() {
  return RuntimeFailure("File not found", std::string("render_pdf ") + pdf_font_file(), true);
}

// The font face, read from its file by FreeType (not looked up through
// fontconfig, so the output is the same on every machine). Loaded once and
// kept for the life of the program: cairo's font caches hold on to the
// FreeType face after the last document that used it.
struct FontFace {
  FontFace() {
    if (FT_Init_FreeType(&library) != 0) throw font_failure();
    if (FT_New_Face(library, pdf_font_file(), 0, &face) != 0) {
      FT_Done_FreeType(library);
      throw font_failure();
    }
    cairo = cairo_ft_font_face_create_for_ft_face(face, 0);
    advance = face->max_advance_width / static_cast<double>(face->units_per_EM);
  }
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  FT_Library library = nullptr;
  FT_Face face = nullptr;
  cairo_font_face_t* cairo = nullptr;
  double advance = 0.6;  // of one column, in em
};

const FontFace& font_face() {
  static const FontFace font;
  return font;
}

cairo_status_t append_to(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The line as drawn: its glyphs without the trailing spaces that draw
// nothing; NUL, blank on paper, as a space; every other byte, control codes
// too, as its CP437 glyph.
std::string drawn_text(std::string_view line) {
  std::string text(line.substr(0, line.find_last_not_of(std::string_view(" \0", 2)) + 1));
  std::replace(text.begin(), text.end(), '\0', ' ');
  return cp437_to_utf8(text);
}

void draw_sheet(cairo_t* cr, const PdfSheet& sheet, const PaperSize& paper) {
  PdfLayout at = pdf_layout(paper, sheet.grid);
  // The em box of each line centred in its line's place.
  double baseline = at.top + (at.pitch - at.font_size) / 2 + kAscent * at.font_size;
  cairo_set_font_size(cr, at.font_size);
  for (std::size_t i = 0; i < sheet.lines.size(); ++i) {
    std::string text = drawn_text(sheet.lines[i]);
    if (text.empty()) continue;
    cairo_move_to(cr, at.left, baseline + at.pitch * static_cast<double>(i));
    cairo_show_text(cr, text.c_str());
  }
  cairo_show_page(cr);
}

}  // namespace

const char* pdf_font_file() { return TESTBANK_PDF_FONT; }

PdfLayout pdf_layout(const PaperSize& paper, int grid) {
  double advance = font_face().advance;  // of one column, in em
  PdfLayout at;
  double widest = (paper.width - 2 * kMargin) / kColumns;
  at.pitch = (paper.height - 2 * kMargin) / grid;
  at.font_size = std::min(widest / advance, at.pitch);
  at.column_width = advance * at.font_size;
  at.left = (paper.width - kColumns * at.column_width) / 2;
  at.top = kMargin;
  return at;
}

std::vector<PdfSheet> pdf_sheets(const std::vector<PrintedPage>& pages) {
  std::vector<PdfSheet> sheets;
  int grid = kFirstGrid;
  for (const PrintedPage& page : pages) {
    const std::vector<std::string>& lines = page.lines;
    if (page.ended) {
      if (static_cast<int>(lines.size()) >= kShortestPage) grid = static_cast<int>(lines.size());
      sheets.push_back({lines, grid});
      continue;
    }
    for (std::size_t from = 0; from < lines.size(); from += grid) {
      std::size_t to = std::min(lines.size(), from + grid);
      sheets.push_back({{lines.begin() + from, lines.begin() + to}, grid});
    }
  }
  return sheets;
}

std::string render_pdf(const std::vector<PrintedPage>& pages, const PaperSize& paper,
                       std::string_view title) {
  const FontFace& font = font_face();
  std::string pdf;
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(append_to, &pdf, paper.width, paper.height);
  std::string utf8_title = cp437_to_utf8(title);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, utf8_title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "testbank");
  cairo_t* cr = cairo_create(surface);
  cairo_set_font_face(cr, font.cairo);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const PdfSheet& sheet : pdf_sheets(pages)) draw_sheet(cr, sheet, paper);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS)
    throw RuntimeFailure("Device fault", "render_pdf", true);
  return pdf;
}

}  // namespace testbank
