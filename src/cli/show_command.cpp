// testbank show: the questions as text, one block per record.
#include <algorithm>
#include <ostream>

#include "cli/arguments.h"
#include "cli/bank_command.h"
#include "cli/commands.h"
#include "cli/interchange_options.h"
#include "cli/question_block.h"
#include "cli/record_numbers.h"
#include "store/bank_records.h"

namespace testbank {

namespace {

// Loads the bank's records into memory, works out which numbers to show, and prints a block for
// each one that passes the name filter. Names and ranges are parsed before the bank is read, so a
// mistyped one is reported without touching it; the range limits can only be checked afterwards.
const char* kHelp =
    "usage: testbank [-C DIR] show [--name NAME]... [--record N[-M]]...\n"
    "\n"
    "Shows the questions of TESTS.REC as text, one block per record: its record\n"
    "number, then its data base name, kind and every field that holds\n"
    "something, under the headings of the retrieval screen. This is how to find\n"
    "the record numbers that delete and rename take.\n"
    "\n"
    "  --name NAME      only the questions of this data base name; give it\n"
    "                   again for more names.\n"
    "  --record N[-M]   only record N, or records N to M; give it again for\n"
    "                   more. A record without a question is said to be empty.\n"
    "\n"
    "Without options, every question. Both options: the questions of those\n"
    "names among those records. Record numbers change when a question before\n"
    "them is deleted. Exit status 0 when something was shown, 3 when a name has\n"
    "no question, 2 for a usage error (a record out of range, a range\n"
    "backwards), 1 when the bank cannot be read.\n";

int run_show(CommandContext& context) {
  auto args = parse_arguments(context.args, {"--name", "--record"});
  if (!args.words.empty()) throw UsageError("unexpected argument '" + args.words.front() + "'");
  std::vector<std::string> names;
  // Typed names become stored fields, so the search below can compare them with database_name
  // directly.
  for (const auto& typed : args.all("--name")) names.push_back(name_field(typed));
  const auto ranges = parse_record_ranges(args.all("--record"));

  std::vector<BankRecord> bank;
  read_bank_records(".", [&](const BankRecord& r) {
    // Empty records are kept as well, because a record's number is its position: record n is found
    // at index n - 1.
    bank.push_back(r);
    return true;
  });
  const int count = static_cast<int>(bank.size());
  // Must come before records_in and the lookup: it bounds the expansion and keeps the index within
  // bank.
  if (auto bad = out_of_range(ranges, count); !bad.empty()) throw UsageError(bad);
  std::vector<int> records = records_in(ranges);
  // Without ranges the list is still empty at this point and is filled with 1 to count; an empty
  // bank leaves it empty.
  if (ranges.empty())
    for (int n = 1; n <= count; ++n) records.push_back(n);

  std::vector<bool> name_seen(names.size());
  bool first = true;
  for (int n : records) {
    const BankRecord& r = bank[static_cast<std::size_t>(n - 1)];
    // An empty record is shown only when asked for by number and without names, as it has no name
    // that could match.
    if (r.empty && (ranges.empty() || !names.empty())) continue;
    if (!r.empty && !names.empty()) {
      auto it = std::find(names.begin(), names.end(), r.record.database_name);
      if (it == names.end()) continue;
      name_seen[static_cast<std::size_t>(it - names.begin())] = true;
    }
    // The blank line goes before each block but the first, so the output neither starts nor ends
    // with one. question_block takes raw bytes, hence the record is encoded again. An empty record
    // gets its own text instead.
    context.out << (first ? "" : "\n")
                << (r.empty ? "RECORD " + std::to_string(n) + "\n  empty: a retrieval ends here\n"
                            : question_block(n, encode_record(r.record)));
    first = false;
  }
  int status = kExitOk;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (!name_seen[i]) {
      context.err << "testbank show: no question has the name " << shown_name(names[i])
                  << (ranges.empty() ? "" : " among those records") << "\n";
      status = kExitPartial;
    }
  return status;
}

}  // namespace

Subcommand show_command() {
  return {"show", "the questions as text, with their record numbers", kHelp, run_show};
}

}  // namespace testbank
