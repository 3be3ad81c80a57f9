#pragma once
// The questions of a test as they go into the printing: picked at random
// from a name's questions, and shuffled into versions. A version keeps the
// test's sections (runs of questions of one kind, in the order they print)
// and their sizes; it shuffles the questions within each section and the
// choices of each multiple-choice question, its answer letter following
// its right choice.
#include <string>
#include <vector>

#include "cli/seeded_draws.h"
#include "store/question_record.h"

namespace testbank {

struct TestQuestion {
  int record = 0;            // in TESTS.REC, from 1
  QuestionRecord question;   // as it prints: the kind as its digit, choices in printed order
  int section = 0;           // 1, 2, ... for the sections of a kind; 0: a question of no kind
  std::string choice_order;  // multiple choice: the bank's letters in printed order
};

// `count` of the records, every choice of them equally likely, in the
// order they are given. All of them when there are no more than count.
std::vector<int> picked_records(const std::vector<int>& records, int count, SeededDraws& draws);

// The test's questions as they print in the order given: each kind cut to
// its digit, the sections numbered, the choices as stored (order "ABC").
void mark_sections(std::vector<TestQuestion>& test);

// The same for questions handed over one by one in the order they print.
class SectionMarks {
 public:
  void mark(TestQuestion& t);

 private:
  int section_ = 0;
  std::string kind_before_;
};

// One version of the test: each section's questions in a random order and
// each multiple-choice question's choices too.
std::vector<TestQuestion> shuffled_version(const std::vector<TestQuestion>& test, SeededDraws& draws);

}  // namespace testbank
