#pragma once
// A change of the whole bank for delete, rename and check --repair: a plan
// from the bank's bytes to its new bytes, made as one crash-safe step under
// the store lock.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "store/range_edit.h"

namespace testbank {

// The edit that turns old into now: from the first record that differs on.
RangeEdit edit_between(std::string_view old, std::string now);

// Under the bank's exclusive store lock (waited for kBankLockWait), with a
// journal left behind put right first, hands the bank's bytes to plan and
// writes the bytes it returns so that a kill at any moment leaves the bank
// as before or as after. Nothing is written when plan returns nothing or the
// same bytes. A missing TESTS.REC is an empty bank and is not created.
void change_bank(const std::function<std::optional<std::string>(std::string_view bank)>& plan);

}  // namespace testbank
