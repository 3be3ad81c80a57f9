#pragma once
// What an import reports, gathered question by question as the plan is made:
// the records of the questions that fit (stored in file order), and of every
// other question only what its line of the report needs, so that a large
// file's refusals take little room.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "interchange/import_plan.h"

namespace testbank {

class ImportReport {
 public:
  explicit ImportReport(std::string file) : file_(std::move(file)) {}
  void add(PlannedQuestion&& question);
  // The records to store, in file order, handed over once (the report
  // keeps their count).
  std::vector<QuestionRecord> take_records();
  // One line for each question refused or skipped and each warning of one
  // stored, then the summary. kept: how many of the records the bank took;
  // the rest found it full. False when some question was not stored.
  bool print(std::ostream& err, std::size_t kept, bool dry_run) const;

 private:
  struct Line {
    int line;
    int ordinal;
    bool skipped;
    std::uint32_t title_at, title_size;  // in titles_
    const std::string* refusal;          // null for a question that fits
  };
  void report(std::ostream& err, const Line& who, const std::string& what) const;

  std::string file_;
  std::deque<Line> lines_;
  std::string titles_;  // every title, one after the other: most are a few bytes
  std::set<std::string> refusals_;  // each reason once: many questions share one
  std::vector<RecordBytes> records_;  // as the bank holds them: a third of a QuestionRecord
  std::vector<std::vector<std::string>> warnings_;  // of each record
};

}  // namespace testbank
