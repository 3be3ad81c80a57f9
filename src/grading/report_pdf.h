#pragma once
// The marking as a PDF report for the teacher: the summary, a histogram of
// the scores, a bar of each question's mean and discrimination (the
// questions to look at marked), and the item table; in the font of the
// printed tests.
#include <string>
#include <vector>

#include "printer/paper_size.h"
#include "grading/grade_report.h"

namespace testbank {

// How many pupils scored in each range of whole scores, low to high.
struct ScoreBin {
  int low = 0, high = 0;  // scores low <= s < high + 1
  int pupils = 0;
};
// One bin per whole score up to 30 questions, else at most 20 bins.
std::vector<ScoreBin> score_histogram(const GradeReport& report);

// source names the responses on the report and in the document's title.
// Throws RuntimeFailure when the font cannot be loaded.
std::string render_grade_report(const GradeReport& report, const PaperSize& paper,
                                const std::string& source);

}  // namespace testbank
