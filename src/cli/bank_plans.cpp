/*
 * Turns record numbers counted from 1 into byte ranges and edits a copy of the bank. Repair first
 * chooses the records to take out, then hands that list to the plain removal. The listing of moved
 * runs takes the same kind of list and tells how far the kept records shift, so both depend on its
 * ascending order.
 */
#include "cli/bank_plans.h"

#include <algorithm>

#include "store/bank_bytes.h"

namespace testbank {

namespace {

std::string_view record_bytes(std::string_view bank, int n) {
  const std::size_t offset = static_cast<std::size_t>(n - 1) * kRecordSize;
  return bank.substr(offset, kRecordSize);
}

bool is_empty_at(std::string_view bank, int n) { return empty_record_head(record_of(bank, n).data()); }

}  // namespace

// One cursor follows the list, so it must be sorted and hold no number twice: with 3, 3, 5 the
// cursor stays on the second 3 and record 5 is kept.
std::string bank_without(std::string_view bank, const std::vector<int>& records) {
  std::string out;
  out.reserve(bank.size());
  const int count = record_count(bank);
  auto next = records.begin();
  for (int n = 1; n <= count; ++n) {
    if (next != records.end() && *next == n) {
      ++next;
      continue;
    }
    out.append(record_bytes(bank, n));
  }
  return out;
}

std::string bank_renamed(std::string_view bank, const std::vector<int>& records, const std::string& name) {
  std::string out(bank);
  for (int n : records) {
    const std::size_t offset = static_cast<std::size_t>(n - 1) * kRecordSize;
    // A record cut inside its name keeps its length: only the bytes it has change.
    const std::size_t length = std::min(name.size(), out.size() - std::min(out.size(), offset));
    out.replace(offset, length, name, 0, length);
  }
  return out;
}

// Removing 2 and 5 of 7 gives 3..4 by 1 and 6..7 by 2; neighbouring removals leave no run between
// them.
std::vector<MovedRun> moved_runs(const std::vector<int>& removed, int count) {
  std::vector<MovedRun> runs;
  for (std::size_t i = 0; i < removed.size(); ++i) {
    const int first = removed[i] + 1;
    const int last = i + 1 < removed.size() ? removed[i + 1] - 1 : count;
    if (first <= last) runs.push_back({first, last, static_cast<int>(i) + 1});
  }
  return runs;
}

BankRepair repaired_bank(std::string_view bank) {
  BankRepair repair;
  const int count = record_count(bank);
  int last_question = 0;
  for (int n = count; n >= 1 && last_question == 0; --n)
    if (!is_empty_at(bank, n)) last_question = n;
  for (int n = 1; n < last_question; ++n)
    if (is_empty_at(bank, n)) repair.removed_empty.push_back(n);
  repair.removed = repair.removed_empty;
  // An empty cut record lies past the last question, so it is not in the list yet, and adding it
  // at the end keeps the list sorted.
  if (bank.size() % kRecordSize != 0 && is_empty_at(bank, count)) {
    repair.cut_record = count;
    repair.removed.push_back(count);
  }
  repair.bytes = bank_without(bank, repair.removed);
  return repair;
}

}  // namespace testbank
