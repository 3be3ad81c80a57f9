/*
 * Draws a random selection of records and builds shuffled versions of a test. mark_sections, or
 * SectionMarks one question at a time, must run first: shuffled_version finds its runs by the
 * section numbers and its multiple-choice questions by the kind "2" that marking leaves. Both
 * random steps take their numbers from the caller's SeededDraws, so the order of the draws is part
 * of the result.
 */
#include "cli/test_versions.h"

#include <algorithm>

#include "form/question_kinds.h"
#include "form/stored_question.h"

namespace testbank {

namespace {

const std::string kLetters = "ABC";

bool holds_text(const std::string& field) { return field.find_first_not_of(' ') != std::string::npos; }

// The choices that print: A alone when B is empty, else all three.
int printed_choices(const QuestionRecord& q) { return holds_text(q.choice_b) ? 3 : 1; }

std::string QuestionRecord::* const kChoices[] = {&QuestionRecord::choice_a, &QuestionRecord::choice_b,
                                                  &QuestionRecord::choice_c};

// The printed letter of an answer "A   ", "B   " or "C   "; npos for any other.
size_t answer_letter(const std::string& answer) {
  if (answer.size() != 4 || answer.substr(1) != "   ") return std::string::npos;
  return kLetters.find(answer[0]);
}

// The printed choices that hold text change places among themselves; an
// empty one stays where it is, so a two-choice question keeps C empty.
void shuffle_choices(TestQuestion& t, SeededDraws& draws) {
  QuestionRecord& q = t.question;
  std::vector<int> places;
  for (int i = 0; i < printed_choices(q); ++i)
    if (holds_text(q.*kChoices[i])) places.push_back(i);
  std::vector<int> from = places;
  draws.shuffle(from);
  // Copied before the loop overwrites the choices it reads from. With from = 2, 0, 1 the choices
  // print as C, A, B and order becomes "CAB"; a right answer A is then found at index 1, so the
  // answer letter becomes B.
  const QuestionRecord bank = q;
  std::string order = kLetters;
  for (size_t k = 0; k < places.size(); ++k) {
    q.*kChoices[places[k]] = bank.*kChoices[from[k]];
    order[static_cast<size_t>(places[k])] = kLetters[static_cast<size_t>(from[k])];
  }
  const size_t right = answer_letter(bank.answer);
  if (right != std::string::npos) q.answer[0] = kLetters[order.find(kLetters[right])];
  t.choice_order = order;
}

// The runs of one section: [first, last) index pairs.
std::vector<std::pair<size_t, size_t>> section_runs(const std::vector<TestQuestion>& test) {
  std::vector<std::pair<size_t, size_t>> runs;
  // A question of section 0 is a run of its own, so it keeps its place: sections 1, 1, 0, 0, 2
  // give [0,2), [2,3), [3,4), [4,5).
  for (size_t first = 0, last; first < test.size(); first = last) {
    last = first + 1;
    if (test[first].section != 0)
      while (last < test.size() && test[last].section == test[first].section) ++last;
    runs.emplace_back(first, last);
  }
  return runs;
}

}  // namespace

std::vector<int> picked_records(const std::vector<int>& records, int count, SeededDraws& draws) {
  if (count < 0 || static_cast<size_t>(count) >= records.size()) return records;
  std::vector<size_t> places(records.size());
  for (size_t i = 0; i < places.size(); ++i) places[i] = i;
  // Only the first count places are drawn, each from those not yet taken. Sorting the places, not
  // the record numbers, then brings back the given order.
  for (size_t i = 0; i < static_cast<size_t>(count); ++i)
    std::swap(places[i], places[i + draws.below(places.size() - i)]);
  places.resize(static_cast<size_t>(count));
  std::sort(places.begin(), places.end());
  std::vector<int> picks;
  for (size_t p : places) picks.push_back(records[p]);
  return picks;
}

void SectionMarks::mark(TestQuestion& t) {
  const std::string kind(stored_kind(t.question.question_type));
  if (!kind.empty()) t.question.question_type = kind;
  t.section = 0;
  if (is_kind(kind)) {
    if (kind != kind_before_) ++section_;
    t.section = section_;
  }
  if (kind == "2") t.choice_order = kLetters;
  // Set for a question of no kind too, so that one ends a section: kinds 2, 2, none, 2 get
  // sections 1, 1, 0, 2.
  kind_before_ = kind;
}

void mark_sections(std::vector<TestQuestion>& test) {
  SectionMarks marks;
  for (TestQuestion& t : test) marks.mark(t);
}

std::vector<TestQuestion> shuffled_version(const std::vector<TestQuestion>& test, SeededDraws& draws) {
  std::vector<TestQuestion> version = test;
  for (auto [first, last] : section_runs(version)) {
    std::vector<TestQuestion> run(version.begin() + static_cast<long>(first),
                                  version.begin() + static_cast<long>(last));
    draws.shuffle(run);
    std::move(run.begin(), run.end(), version.begin() + static_cast<long>(first));
  }
  for (TestQuestion& t : version)
    if (t.question.question_type == "2") shuffle_choices(t, draws);
  return version;
}

}  // namespace testbank
