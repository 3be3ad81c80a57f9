#pragma once
// The questions of TESTS.REC in the working directory, for the subcommands.
#include <vector>

#include "store/question_record.h"

namespace testbank {

struct NumberedRecord {
  int number;
  QuestionRecord record;
};

// Every record that holds a question, in record order. A missing TESTS.REC is
// an empty bank (and is not created).
std::vector<NumberedRecord> read_bank();

}  // namespace testbank
