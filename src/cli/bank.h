#pragma once
// The questions of TESTS.REC in the working directory, for the subcommands.
#include <vector>

#include "interchange/export_view.h"

namespace testbank {

// Every record that holds a question, in record order. A missing TESTS.REC is
// an empty bank (and is not created).
std::vector<NumberedRecord> read_bank();

}  // namespace testbank
