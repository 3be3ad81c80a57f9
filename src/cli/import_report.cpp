/*
 * Gathers the outcome of each planned question in a compact form and turns it into messages at the
 * end. A question that fits leaves its encoded record and its warnings, any other a pointer to its
 * reason; both leave a line with their place and title. Records and warnings grow in step and in
 * file order, so a bare count from the bank is enough to tell which lines were stored.
 */
#include "cli/import_report.h"

#include "interchange/bank_text.h"
#include "interchange/refusal_text.h"

namespace testbank {

void ImportReport::add(PlannedQuestion&& p) {
  const std::string* refusal = nullptr;
  if (p.record) {
    records_.push_back(encode_record(*p.record));
    warnings_.push_back(std::move(p.warnings));
  } else {
    // Elements of a std::set stay where they are when others are inserted, so the pointer holds. A
    // reason already present gives back the earlier element.
    refusal = &*refusals_.insert(std::move(p.refusal)).first;
  }
  // An offset and not a view, because titles_ may move as it grows. After "Q1", the title "Sum"
  // starts at 2 with size 3.
  const auto title_at = static_cast<std::uint32_t>(titles_.size());
  titles_ += p.title;
  lines_.push_back({p.line, p.ordinal, p.skipped, title_at, static_cast<std::uint32_t>(p.title.size()), refusal});
}

std::vector<QuestionRecord> ImportReport::take_records() {
  std::vector<QuestionRecord> records;
  records.reserve(records_.size());
  for (const RecordBytes& bytes : records_) records.push_back(decode_record(bytes));
  // Frees the memory; a second call would return an empty list.
  std::vector<RecordBytes>().swap(records_);
  return records;
}

// One line; what the file holds is quoted with its control characters as
// code points, so that no question writes to the terminal.
void ImportReport::report(std::ostream& err, const Line& who, const std::string& what) const {
  std::string line = file_ + ":" + std::to_string(who.line) + ": ";
  line += who.skipped ? std::string("description") : "question " + std::to_string(who.ordinal);
  std::string_view title = std::string_view(titles_).substr(who.title_at, who.title_size);
  line += " (" + (title.empty() ? std::string("no name") : std::string(title)) + "): " + what;
  err << terminal_safe(line) << "\n";
}

bool ImportReport::print(std::ostream& err, std::size_t kept, bool dry_run) const {
  // Index of the next fitting question, and so of its warnings. With three that fit and kept = 2,
  // the first two count as done and the third is refused as bank full.
  std::size_t fitting = 0;
  int refused = 0, skipped = 0, done = 0;
  for (const Line& who : lines_) {
    if (who.refusal) {
      ++(who.skipped ? skipped : refused);
      report(err, who, (who.skipped ? "skipped: " : "") + *who.refusal);
    } else if (fitting < kept) {
      ++done;
      for (const auto& w : warnings_[fitting++]) report(err, who, "warning: " + w);
    } else {
      ++refused;
      report(err, who, refusal_text::bank_full());
    }
  }
  err << (dry_run ? "would store " : "stored ") << done << ", refused " << refused;
  if (skipped) err << ", skipped " << skipped;
  err << "\n";
  return refused == 0 && skipped == 0;
}

}  // namespace testbank
