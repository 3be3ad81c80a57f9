/*
 * Counts pupils by whole score, laying bins from 0 to the number of questions and then dropping
 * each pupil's total into one.
 */
#include <algorithm>
#include <cmath>

#include "grading/report_pdf.h"

namespace testbank {

std::vector<ScoreBin> score_histogram(const GradeReport& report) {
  int questions = report.summary.questions;
  // 45 questions give a width of 3 and 16 bins, from 0-2 to 45-45.
  int width = questions <= 30 ? 1 : (questions + 20) / 20;
  std::vector<ScoreBin> bins;
  for (int low = 0; low <= questions; low += width) bins.push_back({low, std::min(low + width - 1, questions), 0});
  for (const auto& p : report.marked.pupils) {
    // The 1e-9 lifts a sum of fractions that landed just under a whole score, such as
    // 2.9999999999, to 3.
    int whole = static_cast<int>(std::floor(p.total + 1e-9));
    ++bins[static_cast<std::size_t>(std::clamp(whole / width, 0, static_cast<int>(bins.size()) - 1))].pupils;
  }
  return bins;
}

}  // namespace testbank
