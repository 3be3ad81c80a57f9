#pragma once
// The changes delete, rename and check --repair make, as pure functions from
// the bank's bytes to its new bytes. Records are numbered from 1; a cut last
// record counts as a record and keeps the bytes it has.
#include <string>
#include <string_view>
#include <vector>

namespace testbank {

// The bank without the given records (sorted, each within the bank): every
// later record moves up, in its order, and the file is that much shorter.
std::string bank_without(std::string_view bank, const std::vector<int>& records);

// The bank with the data base name of the given records set to name (the
// 10-byte field); nothing else changes, not even the file's length.
std::string bank_renamed(std::string_view bank, const std::vector<int>& records, const std::string& name);

// A run of records that a removal moves: first..last are now first-by..last-by.
struct MovedRun {
  int first, last, by;
};
// The runs of records 1..count that move when the given records (sorted) go.
std::vector<MovedRun> moved_runs(const std::vector<int>& removed, int count);

struct BankRepair {
  std::string bytes;                // the mended bank
  std::vector<int> removed;         // every record taken out, sorted
  std::vector<int> removed_empty;   // empty records that had questions after them
  int cut_record = 0;               // a cut last record without a question, taken out; 0 if none
};
// What can be mended without guessing: every empty record that has a
// question after it is taken out (so a retrieval reaches every question,
// in the same order), and a cut last record that holds no question is cut
// off. A cut record that holds a question is left as it stands.
BankRepair repaired_bank(std::string_view bank);

}  // namespace testbank
