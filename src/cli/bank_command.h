#pragma once
// What the commands that read or change the bank as a whole (show, delete,
// rename, check) share.
#include <chrono>
#include <string>
#include <string_view>

#include "store/question_record.h"

namespace testbank {

// The store lock is waited for this long, as import waits for it.
inline constexpr std::chrono::seconds kBankLockWait{5};

// "record 12 (MATH): WHAT IS THE CAPITAL OF" — a question in one line of a
// report, its first question line cut to fit.
std::string question_line(int number, const RecordBytes& record);

// "1 question", "3 questions".
std::string counted(int count, const std::string& thing);

// A data base name field as a report names it: 'MATH', or (no name).
std::string shown_name(std::string_view field);

}  // namespace testbank
