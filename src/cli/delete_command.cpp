// testbank delete: questions taken out of the bank, the later ones moving up.
#include <ostream>
#include <sstream>

#include "cli/arguments.h"
#include "cli/bank_command.h"
#include "cli/bank_edit.h"
#include "cli/bank_plans.h"
#include "cli/commands.h"
#include "cli/record_numbers.h"
#include "store/bank_bytes.h"

namespace testbank {

namespace {

const char* kHelp =
    "usage: testbank [-C DIR] delete RECORD... [--dry-run]\n"
    "\n"
    "Removes the questions of the records given (numbers such as 12 and ranges\n"
    "such as 12-15; testbank show gives them) from TESTS.REC. Every later record\n"
    "moves up, so the file gets shorter and the questions keep their order; their\n"
    "record numbers go down, and the output says how (records 41-120 are now\n"
    "40-119). Asks nothing: prints what it removed.\n"
    "\n"
    "  --dry-run  print what would go; change nothing.\n"
    "\n"
    "The removal is one step under the bank's store lock (a running testbank\n"
    "waits for it): killed at any moment, the bank is as before or as after.\n"
    "A record out of range, an empty record and a range backwards are usage\n"
    "errors, and nothing is removed. Exit status 0 when removed, 2 for a usage\n"
    "error, 1 when the bank cannot be read or written (nothing is removed then).\n";

// The records the ranges name, checked against the bank: "" when each lies
// within it and holds a question, else why not.
std::string refusal(std::string_view bank, const std::vector<RecordRange>& ranges) {
  // The range check has to come first: the loop below asks record_of for each number, so every
  // number must already be known to lie within the bank.
  if (auto bad = out_of_range(ranges, record_count(bank)); !bad.empty()) return bad;
  // The numbers are looked at in the order records_in gives them, and the first empty record ends
  // the search, so a request with several empty records names one of them.
  for (int n : records_in(ranges))
    if (empty_record_head(record_of(bank, n).data()))
      return "record " + std::to_string(n) + " holds no question (check --repair takes out empty records)";
  return "";
}

// Takes the bank as it was before the removal: the question lines and record_count below refer to
// the old numbering, and the new numbers are worked out from it.
void report(std::ostream& out, std::string_view bank, const std::vector<int>& records, bool dry_run) {
  for (int n : records) out << (dry_run ? "would remove " : "removed ") << question_line(n, record_of(bank, n)) << "\n";
  // With record 40 deleted from a bank of 120, the run is 41 to 120 with by = 1, which prints
  // "records 41-120 are now 40-119".
  for (const auto& run : moved_runs(records, record_count(bank))) {
    const bool one = run.first == run.last;
    out << (one ? "record " : "records ") << record_span(run.first, run.last)
        << (dry_run ? " would be " : one ? " is now " : " are now ") << record_span(run.first - run.by, run.last - run.by)
        << "\n";
  }
  // Worked out by subtraction, because `bank` still holds the questions being removed.
  const int left = record_count(bank) - static_cast<int>(records.size());
  out << (dry_run ? "would remove " : "removed ") << counted(static_cast<int>(records.size()), "question")
      << (dry_run ? "; nothing changed" : "; the bank has " + counted(left, "record")) << "\n";
}

int run_delete(CommandContext& context) {
  auto args = parse_arguments(context.args, {}, {"--dry-run"});
  if (args.words.empty()) throw UsageError("which records? (numbers such as 12, ranges such as 12-15)");
  const auto ranges = parse_record_ranges(args.words);
  const bool dry_run = args.has("--dry-run");
  // Both are filled inside the plan but used after it, since the plan's result has room only for
  // the new bank. Holding the report back means that an exception from change_bank leaves no
  // "removed" line printed.
  std::string refused;
  std::ostringstream done;
  auto plan = [&](std::string_view bank) -> std::optional<std::string> {
    refused = refusal(bank, ranges);
    if (!refused.empty()) return std::nullopt;
    const auto records = records_in(ranges);
    report(done, bank, records, dry_run);
    return bank_without(bank, records);
  };
  // A dry run puts the same plan over the bank's bytes and drops the result, so it refuses and
  // reports by the same rules as a real removal.
  if (dry_run) plan(read_bank_bytes(".", kBankLockWait).bytes);
  else change_bank(plan);
  if (!refused.empty()) throw UsageError(refused);
  context.out << done.str();
  return kExitOk;
}

}  // namespace

Subcommand delete_command() {
  return {"delete", "remove questions; the later records move up", kHelp, run_delete};
}

}  // namespace testbank
