#pragma once
// What the marks say about the class and about each question.
#include <optional>
#include <vector>

#include "grading/answer_key.h"
#include "grading/marking.h"

namespace testbank {

struct ClassSummary {
  int pupils = 0;
  int questions = 0;  // the maximum score: every question is worth 1
  double mean = 0, median = 0, lowest = 0, highest = 0;
  std::optional<double> deviation;    // sample standard deviation (n - 1); two pupils or more
  std::optional<double> reliability;  // Cronbach's alpha; none when the scores do not vary
  bool dichotomous = false;           // every mark 0 or 1: alpha is KR-20
};

struct ItemStatistics {
  int answered = 0;                    // pupils who gave an answer
  int blank = 0;                       // pupils who gave none
  double mean = 0;                     // the share of the point earned
  std::optional<double> discrimination;  // the item against the total of the others
  std::vector<int> chosen;             // mc: pupils per bank letter A, B, ...
};

ClassSummary summarise(const MarkedClass& marked, int questions);

// One per question of the key, in its order.
std::vector<ItemStatistics> item_statistics(const AnswerKey& key, const MarkedClass& marked);

// Why a question is worth a look, or nothing: mostly wrong, mostly right,
// not separating the pupils, a wrong choice more popular than the right.
std::vector<const char*> look_at_reasons(const KeyQuestion& question, const ItemStatistics& item);

// Pearson's correlation; none when either side does not vary.
std::optional<double> correlation(const std::vector<double>& x, const std::vector<double>& y);

}  // namespace testbank
