#pragma once
// The answer key of a printed test, as `testbank print --key` writes it:
// one row per printed question of every version,
//   version,position,section,number,record,kind,answer,choice_order
// turned into the questions of the bank that were on the test and, for each
// version, which of them stands at each printed position.
#include <optional>
#include <string>
#include <vector>

#include "grading/csv_rows.h"

namespace testbank {

enum class AnswerKind { truth, choice, blanks };  // tf, mc, fill

// One question of the bank, as every version asks it.
struct KeyQuestion {
  int record = 0;
  AnswerKind kind = AnswerKind::truth;
  char right = 0;                   // tf: 'T' or 'F'; mc: the bank's letter
  int choices = 0;                  // mc: how many
  std::vector<std::string> blanks;  // fill: the right text of each blank
};

struct KeyVersion {
  std::string label;               // "A".."Z"; "" for a test without versions
  std::vector<int> question;       // per printed position: index in questions
  std::vector<std::string> order;  // per printed position: the bank's letters
                                   // in printed order ("" but for mc)
  int first_line = 0;              // of its first row in the key
};

struct AnswerKey {
  std::vector<KeyQuestion> questions;  // by record number
  std::vector<KeyVersion> versions;    // in the key's order
  // The version a pupil's sheet names ("a" is "A"); nothing when the key
  // does not hold it.
  const KeyVersion* version(const std::string& label) const;
  std::string labels() const;  // "A-C", "A, C" or "" (one test)
};

struct LineFault {
  int line;
  std::string reason;
};

// The key, or nothing and every fault found (a key is used whole or not).
std::optional<AnswerKey> read_answer_key(const std::vector<CsvRow>& rows,
                                         std::vector<LineFault>& faults);

// The kind as the key and the item table write it: tf, mc, fill.
const char* kind_name(AnswerKind kind);

}  // namespace testbank
