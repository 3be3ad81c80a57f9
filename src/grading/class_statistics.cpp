/*
 * Computes the figures for the class and for each question from marks already given. The helpers
 * work on plain columns of numbers: a pupil's total, or one question's scores across all pupils.
 * Each pupil must hold one mark per question, stored in the key's question order, since column and
 * item_statistics use the same index for both. Figures that cannot be formed are left without a
 * value.
 */
#include "grading/class_statistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace testbank {

namespace {

double mean_of(const std::vector<double>& x) {
  return x.empty() ? 0 : std::accumulate(x.begin(), x.end(), 0.0) / static_cast<double>(x.size());
}

// The sum of squared distances from the mean.
double squares_of(const std::vector<double>& x) {
  double m = mean_of(x), sum = 0;
  for (double v : x) sum += (v - m) * (v - m);
  return sum;
}

// Takes a copy, as it sorts. With an even count it is the middle of two values: 1, 2, 4, 9 give 3.
double median_of(std::vector<double> x) {
  if (x.empty()) return 0;
  std::sort(x.begin(), x.end());
  std::size_t mid = x.size() / 2;
  return x.size() % 2 ? x[mid] : (x[mid - 1] + x[mid]) / 2;
}

// A variance that rounding left a hair above zero is none.
bool varies(double squares, double scale) { return squares > 1e-12 * std::max(1.0, scale); }

std::vector<double> column(const MarkedClass& marked, std::size_t question) {
  std::vector<double> x;
  for (const auto& p : marked.pupils) x.push_back(p.marks[question].score);
  return x;
}

std::optional<double> cronbach_alpha(const MarkedClass& marked, int questions, const std::vector<double>& totals) {
  double total_squares = squares_of(totals);
  if (questions < 2 || !varies(total_squares, static_cast<double>(questions))) return std::nullopt;
  double item_squares = 0;
  for (int q = 0; q < questions; ++q) item_squares += squares_of(column(marked, static_cast<std::size_t>(q)));
  double k = questions;
  // Sums of squares stand in for variances, as the common divisor cancels out. Two pupils scoring
  // 1, 1 and 0, 0 give item squares 0.5 + 0.5 and total squares 2, so alpha is 2 / 1 * (1 - 1 / 2)
  // = 1.
  return k / (k - 1) * (1 - item_squares / total_squares);
}

}  // namespace

// Both vectors must have the same length, pupil by pupil; the loop runs over x and reads y at the
// same index.
std::optional<double> correlation(const std::vector<double>& x, const std::vector<double>& y) {
  double sx = squares_of(x), sy = squares_of(y);
  if (x.size() < 2 || !varies(sx, 1) || !varies(sy, 1)) return std::nullopt;
  double mx = mean_of(x), my = mean_of(y), sxy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) sxy += (x[i] - mx) * (y[i] - my);
  return sxy / std::sqrt(sx * sy);
}

ClassSummary summarise(const MarkedClass& marked, int questions) {
  ClassSummary s;
  s.pupils = static_cast<int>(marked.pupils.size());
  s.questions = questions;
  std::vector<double> totals;
  s.dichotomous = true;
  for (const auto& p : marked.pupils) {
    totals.push_back(p.total);
    // The exact comparison works because marks for one right or wrong answer are exactly 1.0 or
    // 0.0. Half the blanks right gives 0.5 and ends it.
    for (const auto& m : p.marks) s.dichotomous = s.dichotomous && (m.score == 0 || m.score == 1);
  }
  // Without pupils the figures stay zero; min_element and max_element below need at least one
  // total.
  if (totals.empty()) return s;
  s.mean = mean_of(totals);
  s.median = median_of(totals);
  s.lowest = *std::min_element(totals.begin(), totals.end());
  s.highest = *std::max_element(totals.begin(), totals.end());
  if (totals.size() > 1) s.deviation = std::sqrt(squares_of(totals) / static_cast<double>(totals.size() - 1));
  s.reliability = cronbach_alpha(marked, questions, totals);
  return s;
}

std::vector<ItemStatistics> item_statistics(const AnswerKey& key, const MarkedClass& marked) {
  std::vector<ItemStatistics> items;
  for (std::size_t q = 0; q < key.questions.size(); ++q) {
    ItemStatistics item;
    // `choices` is 0 for tf and fill, so their list stays empty.
    item.chosen.assign(static_cast<std::size_t>(key.questions[q].choices), 0);
    std::vector<double> scores = column(marked, q), rest;
    for (const auto& p : marked.pupils) {
      const AnswerMark& m = p.marks[q];
      ++(m.answered ? item.answered : item.blank);
      // `chosen` is 0 for a blank cell and for tf and fill answers. Otherwise it is the bank's
      // letter, so pupils of different versions are counted under the same choice.
      if (m.chosen) ++item.chosen[static_cast<std::size_t>(m.chosen - 'A')];
      // The question's own score is taken out of the total, or it would be correlated partly with
      // itself.
      rest.push_back(p.total - m.score);
    }
    item.mean = mean_of(scores);
    item.discrimination = correlation(scores, rest);
    items.push_back(std::move(item));
  }
  return items;
}

std::vector<const char*> look_at_reasons(const KeyQuestion& question, const ItemStatistics& item) {
  std::vector<const char*> reasons;
  if (item.mean < 0.2) reasons.push_back("hard: mean below 0.2");
  if (item.mean > 0.95) reasons.push_back("easy: mean above 0.95");
  if (item.discrimination && *item.discrimination < 0.2) reasons.push_back("discrimination below 0.2");
  if (question.kind == AnswerKind::choice) {
    int right = item.chosen[static_cast<std::size_t>(question.right - 'A')];
    // Only a strictly larger count is a reason; a tie with the right choice is not. One such
    // choice is enough, so the reason appears once.
    for (int count : item.chosen)
      if (count > right) {
        reasons.push_back("a wrong choice chosen more than the right one");
        break;
      }
  }
  return reasons;
}

}  // namespace testbank
