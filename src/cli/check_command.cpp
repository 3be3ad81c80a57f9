// testbank check: what is not sound in the bank, each with its record.
#include <ostream>

#include "cli/arguments.h"
#include "cli/bank_command.h"
#include "cli/bank_edit.h"
#include "cli/bank_plans.h"
#include "cli/record_numbers.h"
#include "cli/bank_findings.h"
#include "cli/commands.h"
#include "store/bank_bytes.h"

namespace testbank {

namespace {

const char* kHelp =
    "usage: testbank [-C DIR] check [--repair]\n"
    "\n"
    "Reads the whole of TESTS.REC and lists what is not sound, one line each\n"
    "with its record number:\n"
    "  - a length that is not a multiple of 354 (a cut last record);\n"
    "  - an empty record with questions after it (a retrieval ends there and\n"
    "    never shows them);\n"
    "  - a journal (TESTS.JNL) left by a change that was cut off (or one that\n"
    "    is not this bank's);\n"
    "  - a kind other than 1, 2 or 3;\n"
    "  - an answer the kind cannot have (a true/false question answered other\n"
    "    than T or F, a multiple choice other than A, B or C);\n"
    "  - a multiple-choice question with an empty choice;\n"
    "  - control bytes in a field;\n"
    "  - questions past record 20000, the last a retrieval reads.\n"
    "Nothing is changed, unless:\n"
    "\n"
    "  --repair  mends what can be mended without guessing, in one step under\n"
    "            the bank's store lock, and says what it did: a journal left\n"
    "            behind is undone (the record put back as it was), the questions\n"
    "            behind empty records move up (so a retrieval reaches every\n"
    "            question, in the same order; their record numbers go down), and\n"
    "            a cut last record that holds no question is cut off. Then the\n"
    "            bank is checked again; what is left is listed.\n"
    "\n"
    "Exit status 0 when the bank is sound (after --repair: when nothing is left),\n"
    "3 with findings, 2 for a usage error, 1 when the bank cannot be read or\n"
    "written.\n";

void report(std::ostream& out, const std::vector<Finding>& findings) {
  for (const auto& f : findings) out << "record " << f.record << ": " << f.what << "\n";
}

// Goes by the head of each record, so a cut last record counts as a question unless its head reads
// as empty.
int questions_in(std::string_view bank) {
  int questions = 0;
  for (int n = 1; n <= record_count(bank); ++n) questions += !empty_record_head(record_of(bank, n).data());
  return questions;
}

// The number of findings comes from the caller, because a journal left behind counts as one
// although it is about no record.
void summary(std::ostream& out, std::size_t findings, std::string_view bank) {
  const std::string size = counted(record_count(bank), "record") + ", " + counted(questions_in(bank), "question");
  if (findings == 0) out << "sound: " << size << "\n";
  else out << counted(static_cast<int>(findings), "finding") << " in " << size << "\n";
}

// Makes the change first and reports afterwards, from what the change left in done and count. It
// works on the current directory, which the command line has already set from -C.
void repair(std::ostream& out) {
  // Looked up before the change, since afterwards an undone journal could not be told from one
  // that was never there.
  const bool journal_left = read_bank_bytes(".", kBankLockWait).journal_left;
  BankRepair done;
  int count = 0;
  // The plan is made from the bytes handed in here, not from the read above, so it fits the bank
  // as the change sees it. With nothing to take out, the bytes returned equal the bytes given.
  change_bank([&](std::string_view bank) -> std::optional<std::string> {
    done = repaired_bank(bank);
    count = record_count(bank);
    return done.bytes;
  });
  // A journal that does not belong to this bank is left where it is.
  if (journal_left && !read_bank_bytes(".", kBankLockWait).journal_left)
    out << "repaired: the change cut off in TESTS.JNL is undone\n";
  // Only the empty records in front of a question are named here; a cut record is in done.removed
  // as well and gets its own line.
  if (!done.removed_empty.empty())
    out << "repaired: took out the empty " << (done.removed_empty.size() == 1 ? "record " : "records ")
        << record_spans(done.removed_empty) << ", which hid the questions after them\n";
  if (done.cut_record) out << "repaired: cut off record " << done.cut_record << ": cut short, it held no question\n";
  // The runs need the record count from before the removal. With record 2 of 4 taken out, records
  // 3 to 4 are reported as now being 2 to 3.
  for (const auto& run : moved_runs(done.removed, count))
    out << (run.first == run.last ? "record " : "records ") << record_span(run.first, run.last)
        << (run.first == run.last ? " is now " : " are now ") << record_span(run.first - run.by, run.last - run.by) << "\n";
  // A journal found at the start keeps this line away even if no record was removed: it was either
  // reported as undone above or is reported by the check that follows.
  if (!journal_left && done.removed.empty()) out << "nothing to repair without guessing\n";
}

// The bank is read after any repair, so the findings, the counts and the exit status describe what
// is on disk now and not what was there before.
int run_check(CommandContext& context) {
  auto args = parse_arguments(context.args, {}, {"--repair"});
  // Refused before the repair starts, so a mistyped command line changes nothing.
  if (!args.words.empty()) throw UsageError("unexpected argument '" + args.words.front() + "'");
  if (args.has("--repair")) repair(context.out);
  const auto bank = read_bank_bytes(".", kBankLockWait);
  auto findings = bank_findings(bank.bytes);
  if (bank.journal_left)
    context.out << (args.has("--repair")
                        ? "TESTS.JNL: not this bank's journal, so left alone: remove it once you know where it came from\n"
                        : "TESTS.JNL: a change was cut off; the next testbank to open the bank puts it right (a "
                          "journal of another bank is left alone)\n");
  report(context.out, findings);
  // A journal alone is enough for exit status 3, even when the records have no finding.
  const std::size_t total = findings.size() + (bank.journal_left ? 1 : 0);
  summary(context.out, total, bank.bytes);
  if (total && args.has("--repair"))
    context.out << "left as they are: these need a person (change the question on the screens, or delete it)\n";
  return total == 0 ? kExitOk : kExitPartial;
}

}  // namespace

Subcommand check_command() {
  return {"check", "what is not sound in the bank, with the record numbers", kHelp, run_check};
}

}  // namespace testbank
