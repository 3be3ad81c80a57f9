#pragma once
// The one reader of TESTS.REC for everything that walks the bank from
// record 1 on (the print command, list, export): the records as the
// retrieval scan reads them. A last record cut short counts as a record,
// its missing bytes read as code 0; a record whose first four bytes are
// zero is empty; past the end of the file every record is empty.
#include <filesystem>
#include <functional>

#include "store/question_file.h"

namespace testbank {

struct BankRecord {
  int number;     // from 1
  bool empty;     // first four bytes zero: no question
  QuestionRecord record;
};

// How many records a TESTS.REC of `size` bytes holds, a cut last record
// counted.
int records_in_file(std::uintmax_t size);

// Hands records 1, 2, ... of dir/TESTS.REC to visit in order, up to the
// file's last record, until visit returns false. The reads are the scan's
// block reads under the shared lock. Returns false, having read nothing,
// when there is no TESTS.REC (it is not created).
bool read_bank_records(const std::filesystem::path& dir,
                       const std::function<bool(const BankRecord&)>& visit);

}  // namespace testbank
