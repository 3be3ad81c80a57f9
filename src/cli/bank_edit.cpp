/*
 * Applies a plan to the whole bank but writes only from the first changed record on. change_bank
 * gets the new bytes from the plan and edit_between reduces them to a RangeEdit.
 */
#include "cli/bank_edit.h"

#include <algorithm>
#include <filesystem>

#include "cli/bank_command.h"
#include "store/question_file.h"

namespace testbank {

RangeEdit edit_between(std::string_view old, std::string now) {
  const std::size_t common = std::min(old.size(), now.size());
  const std::size_t first = static_cast<std::size_t>(
      std::mismatch(old.begin(), old.begin() + static_cast<long>(common), now.begin()).first - old.begin());
  // Rounds down to the start of a record: a first difference at 2 * kRecordSize + 5 gives 2 *
  // kRecordSize.
  const std::size_t offset = first / kRecordSize * kRecordSize;
  // Taken before the erase, while now still holds the whole bank; a shorter bank shows only in
  // this length.
  const std::uint64_t length = now.size();
  now.erase(0, offset);  // the bytes move; a whole bank is not copied again
  return {offset, std::move(now), length};
}

void change_bank(const std::function<std::optional<std::string>(std::string_view bank)>& plan) {
  std::error_code ec;
  if (!std::filesystem::exists("TESTS.REC", ec)) {
    // The plan still runs, but its result is dropped.
    plan("");
    return;
  }
  QuestionFile file(".");
  file.set_lock_wait(kBankLockWait);
  file.open_question_file();
  file.edit_bank(
      [&](std::string_view bank) -> std::optional<RangeEdit> {
        auto now = plan(bank);
        if (!now || *now == bank) return std::nullopt;
        return edit_between(bank, std::move(*now));
      },
      kBankLockWait);
  file.close_all_files();
}

}  // namespace testbank
