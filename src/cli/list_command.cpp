// testbank list: how many questions of each kind every data base name holds.
#include <array>
#include <iomanip>
#include <ostream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/bank.h"
#include "cli/commands.h"
#include "interchange/bank_text.h"

namespace testbank {

namespace {

// Reads the whole bank once, tallies its records per stored name, and prints one row per name
// followed by a row of sums. Grouping compares the stored fields as they are; conversion to UTF-8
// waits until a row is printed. No output starts before the counting is done, so a failed read
// leaves no half-written table.
const char* kHelp =
    "usage: testbank [-C DIR] list\n"
    "\n"
    "One line per data base name of TESTS.REC, in the order the names first\n"
    "appear: the name, how many true/false (T/F), multiple-choice (MC),\n"
    "fill-in-the-blanks (FILL) and other questions (OTHER: saved before a kind\n"
    "was given) it holds, and their total. A last line gives the totals of the\n"
    "bank. Empty records are not counted.\n";

struct NameCounts {
  std::string name;            // the stored 10-byte field
  std::array<int, 4> kinds{};  // T/F, MC, FILL, OTHER
  int total() const { return kinds[0] + kinds[1] + kinds[2] + kinds[3]; }
};

int kind_column(const std::string& question_type) {
  // The field is compared whole, the digit with its three spaces. Another value, a blank one
  // included, falls through to the last column.
  if (question_type == "1   ") return 0;
  if (question_type == "2   ") return 1;
  if (question_type == "3   ") return 2;
  return 3;
}

std::vector<NameCounts> count_by_name(const std::vector<NumberedRecord>& bank) {
  std::vector<NameCounts> names;
  for (const auto& [number, record] : bank) {
    NameCounts* row = nullptr;
    for (auto& n : names)
      if (n.name == record.database_name) row = &n;
    // A new name is appended, so rows keep the order of first appearance. Appending may move the
    // rows in memory, but row is set afresh for each record.
    if (!row) row = &names.emplace_back(NameCounts{record.database_name, {}});
    ++row->kinds[kind_column(record.question_type)];
  }
  return names;
}

// The label column is 10 characters wide, counted in characters, not bytes.
void print_row(std::ostream& out, const std::string& label_utf8, size_t label_chars,
               const NameCounts& counts) {
  // The count is passed separately because a CP437 character can take several UTF-8 bytes. "total"
  // has 5 characters and gets 5 spaces; a label of 10 or more gets none.
  out << label_utf8 << std::string(label_chars < 10 ? 10 - label_chars : 0, ' ');
  for (int k : counts.kinds) out << std::setw(7) << k;
  out << std::setw(7) << counts.total() << "\n";
}

int run_list(CommandContext& context) {
  auto args = parse_arguments(context.args, {});
  if (!args.words.empty()) throw UsageError("list takes no arguments");
  auto names = count_by_name(read_bank());
  auto& out = context.out;
  out << "NAME          T/F     MC   FILL  OTHER  TOTAL\n";
  NameCounts all{"", {}};
  for (const auto& row : names) {
    // A view into row.name, which lives as long as names does.
    std::string_view name = without_fill(row.name);
    if (name.empty())
      print_row(out, "(no name)", 9, row);
    else
      print_row(out, cp437_to_utf8(name), name.size(), row);
    for (int k = 0; k < 4; ++k) all.kinds[static_cast<size_t>(k)] += row.kinds[static_cast<size_t>(k)];
  }
  print_row(out, "total", 5, all);
  return kExitOk;
}

}  // namespace

Subcommand list_command() {
  return {"list", "the data base names with the count of each kind of question", kHelp, run_list};
}

}  // namespace testbank
