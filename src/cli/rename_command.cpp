// testbank rename: the questions of one data base name under another.
#include <ostream>
#include <sstream>

#include "cli/arguments.h"
#include "cli/bank_command.h"
#include "cli/bank_edit.h"
#include "cli/bank_plans.h"
#include "cli/commands.h"
#include "cli/interchange_options.h"
#include "cli/record_numbers.h"
#include "interchange/bank_text.h"
#include "store/bank_bytes.h"

namespace testbank {

namespace {

// Moves questions to another name by choosing record numbers first and then building a new bank
// image with those records renamed. The choice and the new image are made inside one function,
// plan, which a real run gives to change_bank and a dry run calls on bytes it has just read. It
// leaves its findings in two variables of run_rename, and errors and the report are produced from
// them afterwards.
const char* kHelp =
    "usage: testbank [-C DIR] rename OLD NEW [--record N[-M]]... [--dry-run]\n"
    "\n"
    "Puts every question of the data base name OLD under the name NEW, in place:\n"
    "nothing else changes, no record moves. NEW follows the entry form's rules:\n"
    "at most 10 characters, not blank. Names are matched exactly, as a retrieval\n"
    "matches them.\n"
    "\n"
    "  --record N[-M]  only these records (each must hold a question of OLD), to\n"
    "                  move some questions to another name; give it again for\n"
    "                  more.\n"
    "  --dry-run       print what would be renamed; change nothing.\n"
    "\n"
    "The change is one step under the bank's store lock: killed at any moment,\n"
    "every question is under its old name or all are under the new one. Exit\n"
    "status 0 when renamed, 3 when OLD has no question, 2 for a usage error (a\n"
    "name too long or blank, a record out of range or not under OLD), 1 when the\n"
    "bank cannot be read or written.\n";

struct Names {
  std::string old_name, new_name;  // the 10-byte fields
};

Names typed_names(const std::vector<std::string>& words) {
  if (words.size() != 2)
    throw UsageError(words.size() < 2 ? "rename takes the old name and the new one" : "unexpected argument '" + words[2] + "'");
  if (words[0].empty()) throw UsageError("the old name is empty");
  // Both words become fixed-width fields here, so the checks below and the comparison with stored
  // names work on the form the bank holds.
  Names names{name_field(words[0]), name_field(words[1])};
  if (without_fill(names.new_name).empty()) throw UsageError("the new name is blank: a name needs a character other than a space");
  // The name is the start of a record, and emptiness is judged from that start. Such a name would
  // turn the renamed questions into empty records.
  if (empty_record_head(names.new_name.data()))
    throw UsageError("the new name '" + words[1] + "' would make its records read as empty");
  // Compared as fields rather than as typed, so two spellings that yield the same field are
  // refused too.
  if (names.old_name == names.new_name) throw UsageError("the old and the new name are the same");
  return names;
}

std::string name_of(std::string_view bank, int n) {
  const RecordBytes r = record_of(bank, n);
  // Builds a string of its own, since r ends with this function.
  return std::string(r.data(), kSearchKeyLength);
}

// The records to rename; refusal says why there are none that may be.
std::vector<int> chosen(std::string_view bank, const std::string& old_name, const std::vector<RecordRange>& ranges,
                        std::string& refusal) {
  std::vector<int> records;
  if (ranges.empty()) {
    for (int n = 1; n <= record_count(bank); ++n)
      if (!empty_record_head(record_of(bank, n).data()) && name_of(bank, n) == old_name) records.push_back(n);
    return records;
  }
  // Comes before the loop so that record_of is only asked for records the bank has, and before
  // records_in expands a large range.
  if (refusal = out_of_range(ranges, record_count(bank)); !refusal.empty()) return {};
  for (int n : records_in(ranges)) {
    if (empty_record_head(record_of(bank, n).data())) refusal = "record " + std::to_string(n) + " holds no question";
    else if (name_of(bank, n) != old_name)
      refusal = "record " + std::to_string(n) + " is under " + shown_name(name_of(bank, n)) + ", not " + shown_name(old_name);
    // One unsuitable record drops the whole selection, so a partly valid request renames nothing.
    if (!refusal.empty()) return {};
    records.push_back(n);
  }
  return records;
}

int run_rename(CommandContext& context) {
  auto args = parse_arguments(context.args, {"--record"}, {"--dry-run"});
  const Names names = typed_names(args.words);
  const auto ranges = parse_record_ranges(args.all("--record"));
  const bool dry_run = args.has("--dry-run");
  std::string refused;
  std::vector<int> records;
  // Captures by reference, and both results are assigned afresh on each call, so nothing is left
  // over from an earlier one. A refusal leaves records empty too, and then no new bank is
  // returned.
  auto plan = [&](std::string_view bank) -> std::optional<std::string> {
    records = chosen(bank, names.old_name, ranges, refused);
    if (records.empty()) return std::nullopt;
    return bank_renamed(bank, records, names.new_name);
  };
  // The dry run discards the new image but fills the same variables, so it gives the same errors
  // and exit status. They hold numbers and text, no views, and stay valid once the bytes are gone.
  if (dry_run) plan(read_bank_bytes(".", kBankLockWait).bytes);
  else change_bank(plan);
  // Tested before the empty list, because a refusal also leaves the list empty and would otherwise
  // be reported as a missing name.
  if (!refused.empty()) throw UsageError(refused);
  if (records.empty()) {
    context.err << "testbank rename: no question has the name " << shown_name(names.old_name) << "\n";
    return kExitPartial;
  }
  context.out << (dry_run ? "would rename " : "renamed ") << counted(static_cast<int>(records.size()), "question")
              << " from " << shown_name(names.old_name) << " to " << shown_name(names.new_name) << ": "
              << (records.size() == 1 ? "record " : "records ") << record_spans(records) << "\n";
  return kExitOk;
}

}  // namespace

Subcommand rename_command() {
  return {"rename", "put the questions of one data base name under another", kHelp, run_rename};
}

}  // namespace testbank
