/*
 * Exposes draw_grade_report under an unmangled C name, so that it can be looked up by name in the
 * loaded module.
 */
#include "grading/report/draw_report.h"

extern "C" void testbank_grade_report(const testbank::GradeReport* report, const testbank::PaperSize* paper,
                                      const std::string* source, std::string* pdf) {
  *pdf = testbank::draw_grade_report(*report, *paper, *source);
}
