#pragma once
// The answer key of a printed test: one row per printed question, and the
// key as CSV (RFC 4180, UTF-8, CR LF line ends, one header line).
#include <string>
#include <vector>

#include "store/question_record.h"

namespace testbank {

struct KeyRow {
  std::string version;       // "A"..."Z"; "" for the one test without versions
  int position = 0;          // 1... in printed order within the version
  int section = 0;           // 1... as the sections print
  int number = 0;            // as printed
  int record = 0;            // in TESTS.REC, from 1
  std::string kind;          // "1", "2" or "3"
  std::string answer;        // CP437, as key_answer gives it
  std::string choice_order;  // multiple choice: the bank's letters in printed order
};

// The answer to mark by: T or F, the letter as printed, or a fill-in's
// blanks joined by " | " (the empty blanks at the end left out).
std::string key_answer(const QuestionRecord& printed);

// The whole CSV text of the rows.
std::string key_csv(const std::vector<KeyRow>& rows);

}  // namespace testbank
