#pragma once
// Writes questions as GIFT (UTF-8, LF line ends): a $CATEGORY line where the
// data base name changes, a description item for a data line, then the
// question ::NAME-n::text {answer}.
#include <string>
#include <vector>

#include "interchange/export_view.h"

namespace testbank {

// Questions GIFT cannot hold (fill in the blanks with 2 or 3 blanks) and
// records without a proper kind go to skipped.
std::string write_gift(const std::vector<NumberedRecord>& records, std::vector<SkippedQuestion>& skipped);

}  // namespace testbank
