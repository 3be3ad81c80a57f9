/*
 * Draws a marked class as a PDF held in a string. draw_grade_report hands a drawing callback to
 * draw_pdf, which sets up a cairo surface that appends its output to that string, runs the
 * callback and checks the surface's status at the end. The sections share one ReportPages, whose y
 * is the layout state: each draws at y and then advances it, so their order in the callback is
 * their order on paper. Coordinates are points with y growing downwards, and the drawing helpers
 * expect the source colour to be black between calls.
 */
#include "grading/report/draw_report.h"
#include "grading/report_pdf.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "base/cp437.h"
#include "base/runtime_failure.h"
#include "printer/paged/pdf_font.h"

namespace testbank {

namespace {

constexpr double kMargin = 48;
constexpr double kText = 9;       // points: the body
constexpr double kHeading = 12;   // points: the headings
constexpr double kRow = 11;       // from one line of the body to the next
// The discrimination scale from -1 to 1 shares this width, so a value of 1 draws a bar of 75
// points from the middle.
constexpr double kBarWidth = 150; // a share of 1, and discrimination 1

// A top-to-bottom cursor over the pages: a new page when the next block
// would not fit.
class ReportPages {
 public:
  ReportPages(cairo_t* cr, const PaperSize& paper) : cr_(cr), paper_(paper), y_(kMargin) {}
  // Shows the last page, since need() ends a page only when a further block asks for room. The
  // object must therefore be gone before draw_pdf destroys the context; being a local of the
  // drawing callback, it is.
  ~ReportPages() { cairo_show_page(cr_); }

  cairo_t* cr() const { return cr_; }
  double left() const { return kMargin; }
  double right() const { return paper_.width - kMargin; }
  double y() const { return y_; }

  // Room for `height` points on this page, else a new page (true).
  bool need(double height) {
    // Nothing is reserved here: the caller draws at y() and then calls advance() itself. A block
    // that fits exactly stays on the page.
    if (y_ + height <= paper_.height - kMargin) return false;
    cairo_show_page(cr_);
    y_ = kMargin;
    return true;
  }
  void advance(double height) { y_ += height; }

  // Leaves y_ alone, so several texts can stand side by side in one row.
  void text(double x, double baseline, const std::string& utf8, double size = kText) {
    cairo_set_font_size(cr_, size);
    cairo_move_to(cr_, x, baseline);
    cairo_show_text(cr_, utf8.c_str());
  }
  void line(const std::string& utf8, double size = kText) {
    need(size * 1.25);
    // The baseline lies a full size below y_, and the extra quarter leaves room for descenders: a
    // 9 point line takes 11.25 points.
    text(left(), y_ + size, utf8, size);
    advance(size * 1.25);
  }
  void heading(const std::string& utf8) {
    // The heading itself takes 7.2 + 15 + 3.6 = 25.8 of these 48 points, so 22.2 remain below it,
    // enough for the 22 that draw_question_bars asks for next.
    need(kHeading * 4);  // a heading stays with what it heads
    advance(kHeading * 0.6);
    line(utf8, kHeading);
    advance(kHeading * 0.3);
  }
  void box(double x, double y, double w, double h, double grey) {
    cairo_set_source_rgb(cr_, grey, grey, grey);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_fill(cr_);
    // text() and rule() draw with whatever source is set, so black has to be put back.
    cairo_set_source_rgb(cr_, 0, 0, 0);
  }
  void rule(double x0, double y0, double x1, double y1) {
    cairo_set_line_width(cr_, 0.5);
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    cairo_stroke(cr_);
  }

 private:
  cairo_t* cr_;
  PaperSize paper_;
  double y_;
};

// At most `width` characters (code points) of a UTF-8 text.
std::string clipped(const std::string& utf8, std::size_t width) {
  std::size_t pos = 0, count = 0;
  while (pos < utf8.size() && count < width) {
    // Moves pos past a whole character, so the cut does not fall inside a multi-byte one.
    next_utf8(utf8, pos);
    ++count;
  }
  return pos < utf8.size() ? utf8.substr(0, pos) : utf8;
}

// Counts bytes, not characters, so only single-byte text lines up. Text already as long as width
// comes back uncut and pushes what follows it to the right.
std::string padded(std::string text, std::size_t width, bool to_right = true) {
  if (text.size() >= width) return text;
  return to_right ? std::string(width - text.size(), ' ') + text : text + std::string(width - text.size(), ' ');
}

void draw_summary(ReportPages& pages, const GradeReport& report) {
  for (const auto& [label, value] : summary_lines(report)) pages.line(padded(label + ":", 20, false) + value, 10);
}

void draw_histogram(ReportPages& pages, const GradeReport& report) {
  std::vector<ScoreBin> bins = score_histogram(report);
  // Starts at 1 so that a class without pupils does not divide by zero in the bar heights.
  int most = 1;
  for (const auto& b : bins) most = std::max(most, b.pupils);
  const double height = 120, width = pages.right() - pages.left() - 30;
  const double bar = width / static_cast<double>(bins.size());
  // Keeps bars, labels and caption on one page: below the 120 points of the bars, the 33 cover the
  // 12 for the labels and the caption's 8.75.
  pages.need(height + 3 * kRow);
  double x0 = pages.left() + 30, base = pages.y() + height;
  pages.rule(x0, base, x0 + width, base);
  pages.text(pages.left(), pages.y() + kText, std::to_string(most));
  pages.text(pages.left(), base, "0");
  for (std::size_t i = 0; i < bins.size(); ++i) {
    // The fullest bin gets the whole 120 points: when most is 8, a bin of 2 pupils is 30 high.
    double h = height * bins[i].pupils / most, x = x0 + bar * static_cast<double>(i);
    if (bins[i].pupils) pages.box(x + 1, base - h, bar - 2, h, 0.55);
    if (bins[i].pupils) pages.text(x + 1, base - h - 2, std::to_string(bins[i].pupils), 7);
    std::string label = std::to_string(bins[i].low);
    if (bins[i].high != bins[i].low) label += "-" + std::to_string(bins[i].high);
    if (bins.size() <= 31 || i % 2 == 0) pages.text(x + 1, base + 9, label, 7);
  }
  pages.advance(height + 12);
  pages.line("pupils per score (score of " + std::to_string(report.summary.questions) + ")", 7);
}

// One row per question: its mean (0 to 1) and its discrimination (-1 to 1,
// from a middle line) as bars; the questions to look at marked '*'.
void draw_bar_headings(ReportPages& pages, double mean_x, double disc_mid) {
  pages.text(mean_x, pages.y() + kText, "mean (0 to 1)");
  pages.text(disc_mid - kBarWidth / 2, pages.y() + kText, "discrimination (-1 to 1)");
  pages.advance(kRow + 2);
}

void draw_question_bars(ReportPages& pages, const GradeReport& report) {
  std::vector<std::size_t> flagged = flagged_questions(report);
  // With the left margin at 48, the mean bars start at 118 and end at 268; 40 points are left for
  // their figures, and the discrimination scale runs from 308 to 458 with its zero at 383.
  const double mean_x = pages.left() + 70, disc_mid = mean_x + kBarWidth + 40 + kBarWidth / 2;
  pages.need(2 * kRow);
  draw_bar_headings(pages, mean_x, disc_mid);
  for (std::size_t q = 0; q < report.items.size(); ++q) {
    if (pages.need(kRow)) draw_bar_headings(pages, mean_x, disc_mid);  // on every page
    // flagged holds positions in report.items, not record numbers; key.questions runs in the same
    // order, so q serves all three.
    bool marked = std::find(flagged.begin(), flagged.end(), q) != flagged.end();
    double y = pages.y();
    const ItemStatistics& item = report.items[q];
    pages.text(pages.left(), y + kText, (marked ? "* " : "  ") + std::to_string(report.key.questions[q].record));
    // The pale box shows the full scale of 1 and the mean is painted over it: a mean of 0.8 covers
    // 120 of its 150 points.
    pages.box(mean_x, y + 2, kBarWidth, kRow - 4, 0.92);
    pages.box(mean_x, y + 2, kBarWidth * item.mean, kRow - 4, marked ? 0.25 : 0.55);
    pages.text(mean_x + kBarWidth + 4, y + kText, fixed_number(item.mean, 2), 7);
    pages.rule(disc_mid, y, disc_mid, y + kRow);
    // A question may have no discrimination; it gets a '-' and no bar, which keeps it apart from a
    // true 0.
    if (item.discrimination) {
      // Negative values grow to the left: -0.4 gives d = -30, so the box starts 30 points left of
      // the middle and is 30 wide.
      double d = *item.discrimination * kBarWidth / 2;
      pages.box(std::min(disc_mid, disc_mid + d), y + 2, std::abs(d), kRow - 4, marked ? 0.25 : 0.55);
      pages.text(disc_mid + kBarWidth / 2 + 4, y + kText, fixed_number(*item.discrimination, 2), 7);
    } else {
      pages.text(disc_mid + kBarWidth / 2 + 4, y + kText, "-", 7);
    }
    pages.advance(kRow);
  }
  pages.line("* a question to look at (see the summary on standard output)", 7);
}

void draw_item_table(ReportPages& pages, const GradeReport& report) {
  // The columns match the padded() widths of the rows below (6, 4, 8, 5, 7, three of 4, then 5);
  // change both together.
  const std::string heading = "record kind answered  mean  discr.    A    B    C blank  line 1";
  pages.line(heading);
  for (std::size_t q = 0; q < report.items.size(); ++q) {
    // Asks for the same height as line() does, so that the page break happens here, where the
    // heading can be repeated, and not inside line().
    if (pages.need(kText * 1.25)) pages.line(heading);  // on every page
    const KeyQuestion& question = report.key.questions[q];
    const ItemStatistics& item = report.items[q];
    std::string row = padded(std::to_string(question.record), 6) + " " + padded(kind_name(question.kind), 4, false) +
                      " " + padded(std::to_string(item.answered), 8) + " " + padded(fixed_number(item.mean, 2), 5) +
                      " " + padded(item.discrimination ? fixed_number(*item.discrimination, 2) : "-", 7);
    // Three cells are written whatever the question's kind; missing counts become spaces so that
    // the blank column stays in place.
    for (std::size_t c = 0; c < 3; ++c)
      row += " " + padded(c < item.chosen.size() ? std::to_string(item.chosen[c]) : "", 4);
    // The question's text stands last, where its multi-byte characters cannot shift a padded
    // column.
    row += " " + padded(std::to_string(item.blank), 5) + "  " + clipped(report.line1[q], 30);
    pages.line(row);
  }
}

// The printed tests' font, read from its file by FreeType (the same file on
// every machine, not a fontconfig match). Loaded once and kept for the life
// of the program: cairo's font caches hold on to the face.
cairo_font_face_t* report_font() {
  // The initialiser of a local static runs once, even with several threads calling; if it throws,
  // face stays unset and the next call tries again.
  static cairo_font_face_t* const face = [] {
    FT_Library library = nullptr;
    FT_Face ft = nullptr;
    // The face is opened only when the library started, and a failure to open it releases the
    // library. A null ft then stands for either failure.
    if (FT_Init_FreeType(&library) == 0 && FT_New_Face(library, pdf_font_file(), 0, &ft) != 0)
      FT_Done_FreeType(library);
    if (!ft)
      throw RuntimeFailure("File not found", std::string("render_grade_report ") + pdf_font_file());
    return cairo_ft_font_face_create_for_ft_face(ft, 0);
  }();
  return face;
}

// cairo's write callback: closure is the string given when the surface was created. PDF bytes may
// include NULs, hence the explicit length.
cairo_status_t append_to(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A PDF drawn by `draw` in the printed tests' font, unhinted, in black.
template <typename Draw>
std::string draw_pdf(const PaperSize& paper, const std::string& title, Draw draw) {
  cairo_font_face_t* font = report_font();
  // Has to outlive the surface, which keeps its address and writes to it until it is finished.
  std::string pdf;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append_to, &pdf, paper.width, paper.height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "testbank");
  cairo_t* cr = cairo_create(surface);
  cairo_set_font_face(cr, font);
  cairo_font_options_t* options = cairo_font_options_create();
  // Keeps fractional glyph advances instead of rounding them to whole device units, which here are
  // points.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  cairo_set_source_rgb(cr, 0, 0, 0);
  draw(cr);
  cairo_destroy(cr);
  // Finishing writes the rest of the PDF through append_to, so pdf is complete only after it. The
  // status is read between finish and destroy: earlier it would miss errors of the final writes,
  // later the surface is gone.
  cairo_surface_finish(surface);
  cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) throw RuntimeFailure("Device fault", "render_grade_report");
  return pdf;
}

}  // namespace

std::string draw_grade_report(const GradeReport& report, const PaperSize& paper, const std::string& source) {
  // Capturing by reference holds because draw_pdf runs the callback before it returns.
  return draw_pdf(paper, "GRADE REPORT - " + source, [&](cairo_t* cr) {
    ReportPages pages(cr, paper);
    pages.line("GRADE REPORT - " + source, 14);
    pages.advance(6);
    draw_summary(pages, report);
    pages.heading("SCORES");
    draw_histogram(pages, report);
    pages.heading("QUESTIONS");
    draw_question_bars(pages, report);
    pages.heading("ITEM TABLE");
    draw_item_table(pages, report);
  });
}

}  // namespace testbank
