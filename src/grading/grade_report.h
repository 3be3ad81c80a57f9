#pragma once
// Everything the marking found, and its plain forms: the summary for the
// terminal, the scores and the item table as CSV.
#include <string>
#include <vector>

#include "grading/answer_key.h"
#include "grading/class_statistics.h"
#include "grading/marking.h"

namespace testbank {

struct GradeReport {
  AnswerKey key;
  MarkedClass marked;
  ClassSummary summary;
  std::vector<ItemStatistics> items;  // per question of the key
  std::vector<std::string> line1;     // per question: its line 1 (UTF-8), "" when unknown
};

GradeReport grade(AnswerKey key, MarkedClass marked, std::vector<std::string> line1);

// A figure as the tables show it: at most `digits` decimals, no trailing
// zeros ("14", "13.5", "0.333").
std::string short_number(double value, int digits = 2);
// With exactly `digits` decimals.
std::string fixed_number(double value, int digits);

// The lines of the summary (pupils, questions, mean, ...), label and value.
std::vector<std::pair<std::string, std::string>> summary_lines(const GradeReport& report);
// The summary and the questions to look at, for standard output.
std::string summary_text(const GradeReport& report);

// The questions to look at, by index, in the key's order.
std::vector<std::size_t> flagged_questions(const GradeReport& report);

// student,version,score,max,percent
std::string scores_csv(const GradeReport& report);
// record,kind,line1,answered,mean,discrimination,A,B,C,blank
std::string items_csv(const GradeReport& report);

}  // namespace testbank
