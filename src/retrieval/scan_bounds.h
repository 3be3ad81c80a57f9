#pragma once
// Record numbers the retrieval scan works with.
#include <string>

namespace testbank {

// The scan reads records 1 to this; one more means it has run past its bound.
inline constexpr int kLastScannedRecord = 20000;
inline constexpr int kPastScanBound = kLastScannedRecord + 1;

// The search key of an all-records retrieval: "?" and nine spaces.
inline const std::string kAllRecordsKey = "?         ";

}  // namespace testbank
