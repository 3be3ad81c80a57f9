/*
 * Turns typed words into checked ranges, ranges into a sorted list of records, and records back
 * into short text for messages. Parsing knows nothing of the bank's size, so callers run
 * out_of_range before records_in; otherwise a range such as 1-999999999 would be expanded in full.
 */
#include "cli/record_numbers.h"

#include <algorithm>
#include <charconv>

#include "cli/arguments.h"

namespace testbank {

namespace {

// A decimal number of at most 9 digits, so it never overflows; else 0.
int record_number(std::string_view text) {
  if (text.empty() || text.size() > 9) return 0;
  int n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // from_chars accepts a minus sign, so the sign test is what refuses the "-3" left over from
  // "5--3". Comparing end refuses trailing characters, as in "12x".
  if (ec != std::errc() || end != text.data() + text.size() || text[0] == '+' || text[0] == '-') return 0;
  return n;
}

}  // namespace

RecordRange parse_record_range(const std::string& typed) {
  if (typed.empty()) throw UsageError("an empty record number");
  // Splits at the first dash. In "1-2-3" the second part is "2-3", which is no number, so the word
  // is refused; "5-" fails on its empty end.
  const auto dash = typed.find('-');
  const std::string_view first_text = std::string_view(typed).substr(0, dash);
  const std::string_view last_text =
      dash == std::string::npos ? first_text : std::string_view(typed).substr(dash + 1);
  const int first = record_number(first_text), last = record_number(last_text);
  if (first == 0 || last == 0)
    throw UsageError("'" + typed + "' is not a record number (a number from 1, or a range such as 12-15)");
  if (last < first) throw UsageError("the range '" + typed + "' runs backwards");
  return {first, last, typed};
}

std::vector<RecordRange> parse_record_ranges(const std::vector<std::string>& typed) {
  std::vector<RecordRange> ranges;
  for (const auto& t : typed) ranges.push_back(parse_record_range(t));
  return ranges;
}

std::vector<int> records_in(const std::vector<RecordRange>& ranges) {
  std::vector<int> records;
  for (const auto& r : ranges)
    for (int n = r.first; n <= r.last; ++n) records.push_back(n);
  // unique removes only neighbouring duplicates, hence the sort first: 5-7 with 6-8 gives 5, 6, 7,
  // 8.
  std::sort(records.begin(), records.end());
  records.erase(std::unique(records.begin(), records.end()), records.end());
  return records;
}

std::string out_of_range(const std::vector<RecordRange>& ranges, int count) {
  for (const auto& r : ranges)
    if (r.last > count)
      return "record " + std::to_string(r.first > count ? r.first : r.last) +
             (r.first == r.last ? std::string() : " (of '" + r.typed + "')") + " is out of range: the bank has " +
             (count == 0 ? std::string("no records") : "records 1-" + std::to_string(count));
  return "";
}

std::string record_span(int first, int last) {
  return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

std::string record_spans(const std::vector<int>& records) {
  std::string out;
  // Each pass takes one run: for 4, 5, 9 j stops at 5, "4-5" is written, and i moves on to 9.
  // Needs sorted input without duplicates.
  for (std::size_t i = 0; i < records.size();) {
    std::size_t j = i;
    while (j + 1 < records.size() && records[j + 1] == records[j] + 1) ++j;
    out += (out.empty() ? "" : ", ") + record_span(records[i], records[j]);
    i = j + 1;
  }
  return out;
}

}  // namespace testbank
