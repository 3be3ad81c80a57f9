#pragma once
// What the two interchange fuzz targets check after a file was read: every
// question that fitted into a record goes out as Moodle XML and comes back
// as the same record (Moodle XML holds every kind the bank has).
#include <algorithm>
#include <vector>

#include "interchange/import_plan.h"
#include "interchange/moodle_xml_reader.h"
#include "interchange/moodle_xml_writer.h"

namespace testbank::fuzz {

inline void check_round_trip(const std::vector<PlannedQuestion>& plan) {
  std::vector<NumberedRecord> records;
  for (const auto& p : plan)
    if (p.record) records.push_back({static_cast<int>(records.size()) + 1, *p.record});
  if (records.empty()) return;
  std::vector<SkippedQuestion> skipped;
  const std::string xml = write_moodle_xml(records, skipped);
  std::vector<QuestionRecord> expected, got;
  for (const auto& r : records)
    if (std::none_of(skipped.begin(), skipped.end(), [&](const SkippedQuestion& s) { return s.number == r.number; }))
      expected.push_back(r.record);
  for (const auto& p : plan_import(read_moodle_xml(xml), std::nullopt))
    if (p.record) got.push_back(*p.record);
  if (got != expected) __builtin_trap();
}

}  // namespace testbank::fuzz
