#pragma once
// One stored question as text for `testbank show`: its record number, then
// each field that holds something, in the order and under the headings of
// the display screen. UTF-8, code page 437 drawn as its characters (control
// codes as their PC glyphs, so nothing reaches the terminal raw).
#include <string>

#include "store/question_record.h"

namespace testbank {

std::string question_block(int number, const RecordBytes& record);

}  // namespace testbank
