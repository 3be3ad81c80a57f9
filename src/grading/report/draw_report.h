#pragma once
// The grade report drawn with cairo, built into the module testbank-report.so
// with cairo and FreeType, so that the program maps them only when a report
// is asked for (grading/report_pdf.h loads it).
#include <string>

#include "grading/grade_report.h"
#include "printer/paper_size.h"

namespace testbank {

std::string draw_grade_report(const GradeReport& report, const PaperSize& paper, const std::string& source);

}  // namespace testbank

// The module's entry point: the report's PDF into *pdf.
extern "C" void testbank_grade_report(const testbank::GradeReport* report, const testbank::PaperSize* paper,
                                      const std::string* source, std::string* pdf);
