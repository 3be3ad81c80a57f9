#pragma once
// Record numbers the retrieval scan works with.
#include <string>

namespace testbank {

// A retrieval scan reads records 1 to this (beyond the last record a new
// question goes into); one more means it has run past its bound.
inline constexpr int kLastRetrievalRecord = 20000;
inline constexpr int kPastScanBound = kLastRetrievalRecord + 1;

// The search key of an all-records retrieval: "?" and nine spaces.
inline const std::string kAllRecordsKey = "?         ";

}  // namespace testbank
