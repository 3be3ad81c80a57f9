// The report's drawing lives in a module of its own (testbank-report.so, with
// cairo and FreeType), loaded the first time a report is made.
#include "base/module.h"
#include "grading/report_pdf.h"

namespace testbank {

std::string render_grade_report(const GradeReport& report, const PaperSize& paper, const std::string& source) {
  using Draw = void (*)(const GradeReport*, const PaperSize*, const std::string*, std::string*);
  auto draw = reinterpret_cast<Draw>(
      module_entry("testbank-report.so", "testbank_grade_report", "render_grade_report"));
  std::string pdf;
  draw(&report, &paper, &source, &pdf);
  return pdf;
}

}  // namespace testbank
