#pragma once
// Writes questions as Moodle XML (UTF-8, LF line ends): a category question
// where the data base name changes, a description question for a data line,
// then truefalse, multichoice, shortanswer (one blank) or cloze (two or
// three blanks).
#include <string>
#include <vector>

#include "interchange/export_view.h"

namespace testbank {

// Records without a proper kind go to skipped.
std::string write_moodle_xml(const std::vector<NumberedRecord>& records, std::vector<SkippedQuestion>& skipped);

}  // namespace testbank
