#pragma once
// The pupils' answers (one CSV line each: student,version,1,2,...,N, a cell
// per printed position) marked against the key. Each question is worth 1:
// a true/false or multiple-choice answer 1 when right, a fill-in question
// the share of its blanks answered right.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grading/answer_key.h"
#include "grading/csv_rows.h"

namespace testbank {

struct AnswerMark {
  double score = 0;
  bool answered = false;  // the cell held an answer
  char chosen = 0;        // mc: the bank's letter chosen, else 0
};

// One cell against its question (order: the bank's letters as printed);
// nothing, and why, when the question cannot have that answer.
std::optional<AnswerMark> mark_answer(const KeyQuestion& question, const std::string& order,
                                      std::string_view cell, std::string& why);

struct PupilMarks {
  int line = 0;
  std::string student;
  std::string version;
  std::vector<AnswerMark> marks;  // per question of the key, in its order
  double total = 0;
};

struct MarkedClass {
  std::vector<PupilMarks> pupils;  // in the responses' order
  std::vector<LineFault> left_out;  // lines not marked, and why
};

// Nothing, and the fault, when the header does not fit the key. Lines whose
// every cell is empty are no pupil and are skipped.
std::optional<MarkedClass> mark_class(const AnswerKey& key, const std::vector<CsvRow>& rows,
                                      LineFault& header_fault);

}  // namespace testbank
