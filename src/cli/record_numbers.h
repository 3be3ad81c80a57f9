#pragma once
// Record numbers typed on the command line: "12" or a range "12-15", each
// word or option value one of them.
#include <string>
#include <vector>

namespace testbank {

struct RecordRange {
  int first;
  int last;  // first <= last
  std::string typed;
};

// One word as a range; UsageError naming the word when it is empty, not a
// number, 0 or below, or a range backwards.
RecordRange parse_record_range(const std::string& typed);
std::vector<RecordRange> parse_record_ranges(const std::vector<std::string>& typed);

// The records the ranges name, sorted, each once.
std::vector<int> records_in(const std::vector<RecordRange>& ranges);

// "" when every range lies within records 1..count, else the usage message
// naming the first that does not.
std::string out_of_range(const std::vector<RecordRange>& ranges, int count);

// "12", "12-15": a run of record numbers as the reports write it.
std::string record_span(int first, int last);
// Sorted records as runs: "1-3, 7, 9".
std::string record_spans(const std::vector<int>& records);

}  // namespace testbank
