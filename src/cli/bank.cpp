/*
 * Collects the nonempty records of the working directory, each under its own record number, gaps
 * included.
 */
#include "cli/bank.h"

#include "store/bank_records.h"

namespace testbank {

std::vector<NumberedRecord> read_bank() {
  std::vector<NumberedRecord> records;
  read_bank_records(".", [&](const BankRecord& r) {
    if (!r.empty) records.push_back({r.number, r.record});
    return true;
  });
  return records;
}

}  // namespace testbank
