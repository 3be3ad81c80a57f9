/*
 * Checks the bytes of a whole bank and lists what is wrong, each finding under a record number.
 * bank_findings goes over the records twice: first to learn which are empty and where the last
 * question is, then to report runs of empty records and to check each question. check_question
 * looks at the kind, the answer, the choices and stray control bytes, and leaves out what a cut
 * last record does not hold. Findings about the bank as a whole come last and are then sorted in
 * by record.
 */
#include "cli/bank_findings.h"

#include <algorithm>

#include "form/field_table.h"
#include "interchange/bank_text.h"
#include "retrieval/scan_bounds.h"
#include "store/bank_bytes.h"

namespace testbank {

namespace {

// Indexed by field number, which starts at 1, so the first entry is only a filler; the order must
// match kFieldLayout.
const char* const kFieldNames[] = {"",         "data base name", "kind",     "data line", "question line 1",
                                   "question line 2", "choice A", "choice B", "choice C",  "answer",
                                   "blank 1",  "blank 2",        "blank 3"};

std::string shown(std::string_view field) { return "'" + cp437_to_utf8(without_fill(field)) + "'"; }

bool is_control(char c) {
  // Where char is signed, CP437 letters from 128 up would be negative and pass for control bytes
  // without this cast.
  const auto b = static_cast<unsigned char>(c);
  return b < 32 || b == 127;
}

// Whether field f lies wholly within the bytes a record has: a cut
// record's missing bytes are the cut's finding, not its fields'.
bool whole(int f, std::size_t length) {
  return static_cast<std::size_t>(kFieldLayout[f].offset + kFieldLayout[f].width) <= length;
}

// The kind and the answer it allows; the choices of a multiple choice.
void check_kind_and_answer(const QuestionRecord& q, std::size_t length, std::vector<std::string>& out) {
  // The kind decides which answers are allowed, so with the kind cut off there is nothing to check
  // against.
  if (!whole(field::question_type, length)) return;
  const std::string answer(without_fill(q.answer));
  const bool one_letter = answer.size() == 1;
  // Lower case is accepted, so "t" counts as T. An empty answer or one of several characters
  // leaves 0, which fails both the T or F test and the A to C range.
  const char letter = one_letter ? static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0]))) : 0;
  // The whole field is compared, padding included: a 1 followed by anything but three spaces is
  // reported as no valid kind.
  if (q.question_type == "1   ") {
    if (whole(field::answer, length) && letter != 'T' && letter != 'F')
      out.push_back(answer.empty() ? "a true/false question with no answer"
                                   : "a true/false question answered " + shown(q.answer) + " (T or F)");
  } else if (q.question_type == "2   ") {
    if (whole(field::answer, length) && (letter < 'A' || letter > 'C'))
      out.push_back(answer.empty() ? "a multiple-choice question with no answer"
                                   : "a multiple-choice question answered " + shown(q.answer) + " (A, B or C)");
    // The order must follow the field numbers from choice_a on, since i picks the choice, its
    // field and its letter.
    const std::string* choices[] = {&q.choice_a, &q.choice_b, &q.choice_c};
    for (int i = 0; i < 3; ++i)
      if (whole(field::choice_a + i, length) && without_fill(*choices[i]).empty())
        out.push_back(std::string("a multiple-choice question with choice ") + static_cast<char>('A' + i) + " empty");
  } else if (q.question_type != "3   ") {
    out.push_back(without_fill(q.question_type).empty() ? "no kind (saved before a kind was given)"
                                                        : "kind " + shown(q.question_type) + " is none of 1, 2 and 3");
  }
}

// Control bytes among the bytes the record has.
void check_control_bytes(const RecordBytes& bytes, std::size_t length, std::vector<std::string>& out) {
  for (int f = 1; f <= kFieldCount; ++f) {
    const auto [offset, width] = kFieldLayout[f];
    int count = 0, first = -1;
    // Stopping at length keeps the zeros that stand in for a cut record's missing bytes from being
    // counted as control bytes.
    for (int i = 0; i < width && static_cast<std::size_t>(offset + i) < length; ++i)
      if (is_control(bytes[static_cast<std::size_t>(offset + i)])) {
        // Counted from 0 within the field, while the report counts columns from 1: a first of 4 is
        // shown as column 5.
        if (first < 0) first = i;
        ++count;
      }
    if (count)
      out.push_back("control bytes in the " + std::string(kFieldNames[f]) + ": " + std::to_string(count) +
                    ", the first code " + std::to_string(static_cast<unsigned char>(bytes[static_cast<std::size_t>(offset + first)])) +
                    " at column " + std::to_string(first + 1));
  }
}

void check_question(std::string_view bank, int n, std::vector<Finding>& findings) {
  const RecordBytes bytes = record_of(bank, n);
  const std::size_t offset = static_cast<std::size_t>(n - 1) * kRecordSize;
  // The full record size, except for a last record that is cut, where it is the bytes that are
  // left.
  const std::size_t length = std::min<std::size_t>(kRecordSize, bank.size() - offset);
  std::vector<std::string> found;
  check_kind_and_answer(decode_record(bytes), length, found);
  check_control_bytes(bytes, length, found);
  for (auto& f : found) findings.push_back({n, std::move(f)});
}

}  // namespace

std::vector<Finding> bank_findings(std::string_view bank) {
  std::vector<Finding> findings;
  const int count = record_count(bank);
  // One entry more than there are records, so that record numbers can index it directly.
  std::vector<bool> empty(static_cast<std::size_t>(count) + 1);
  int last_question = 0, questions_past_bound = 0;
  // This pass must end before the next begins: whether an empty record matters depends on a
  // question further on.
  for (int n = 1; n <= count; ++n) {
    empty[static_cast<std::size_t>(n)] = empty_record_head(record_of(bank, n).data());
    if (!empty[static_cast<std::size_t>(n)]) {
      last_question = n;
      if (n > kLastRetrievalRecord) ++questions_past_bound;
    }
  }
  for (int n = 1; n <= count; ++n) {
    if (empty[static_cast<std::size_t>(n)]) {
      int last = n;
      while (last + 1 <= count && empty[static_cast<std::size_t>(last) + 1]) ++last;
      // With questions in records 1 and 4 only, records 2 and 3 give one finding under record 2.
      // Empty records after the last question are no finding, as they hide nothing.
      if (last < last_question)
        findings.push_back({n, std::string(n == last ? "empty" : "empty, as are the records up to " + std::to_string(last)) +
                                   ", with questions after it: a retrieval ends here and never shows them"});
      // The loop's own step then goes to the record after the run.
      n = last;
      continue;
    }
    check_question(bank, n, findings);
  }
  if (bank.size() % kRecordSize != 0)
    findings.push_back({count, "cut short: " +
                                   std::to_string(bank.size() % kRecordSize) + " of " +
                                   std::to_string(kRecordSize) + " bytes (the rest reads as code 0)"});
  // One finding covers all these questions, placed at the first record past the bound even if that
  // one is empty.
  if (questions_past_bound)
    findings.push_back({kLastRetrievalRecord + 1, "past record " + std::to_string(kLastRetrievalRecord) +
                                                    ", the last a retrieval reads: " +
                                                    std::to_string(questions_past_bound) + (questions_past_bound == 1 ? " question there is" : " questions there are") + " never shown"});
  // A stable sort keeps the findings of one record in the order they were made: kind and answer
  // first, then control bytes, then the cut.
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding& a, const Finding& b) { return a.record < b.record; });
  return findings;
}

}  // namespace testbank
