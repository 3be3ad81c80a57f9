#pragma once
// What check finds not sound in a bank's bytes, each with its record.
#include <string>
#include <string_view>
#include <vector>

namespace testbank {

struct Finding {
  int record;        // the record it is about
  std::string what;  // UTF-8, one line
};

// In record order: a cut last record; each run of empty records with a
// question after it (a retrieval ends there); questions past the last record
// a retrieval reads; and in every question a kind other than 1, 2 or 3, an
// answer its kind cannot have, a multiple choice with an empty choice, and
// control bytes in a field.
std::vector<Finding> bank_findings(std::string_view bank);

}  // namespace testbank
