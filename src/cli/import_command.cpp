// testbank import: questions of a GIFT or Moodle XML file into the bank.
#include <ostream>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/interchange_options.h"
#include "interchange/gift_reader.h"
#include "interchange/bank_text.h"
#include "interchange/import_plan.h"
#include "interchange/moodle_xml_reader.h"
#include "interchange/refusal_text.h"
#include "store/question_file.h"

namespace testbank {

namespace {

const char* kHelp =
    "usage: testbank [-C DIR] import FILE [--name NAME] [--format gift|xml] [--dry-run]\n"
    "\n"
    "Stores each question of a GIFT or Moodle XML file that the bank can hold in\n"
    "a free record of TESTS.REC, as the entry form stores it. FILE '-' reads\n"
    "standard input.\n"
    "\n"
    "  --name NAME  every question under this data base name (at most 10\n"
    "               characters). Without it, the last part of each question's\n"
    "               category is its name.\n"
    "  --format F   gift or xml. Without it, from FILE's extension (.gift and\n"
    "               .txt GIFT, .xml Moodle XML), else from the content (a file\n"
    "               that starts with <?xml or <quiz is XML).\n"
    "  --dry-run    report what would be stored; store nothing.\n"
    "\n"
    "True/false, multiple choice with three choices and one right answer, short\n"
    "answer and cloze with up to three short-answer blanks are stored; every\n"
    "other kind, partial credit, a text too long for its field and characters\n"
    "outside code page 437 are refused, each as FILE:LINE: question N (NAME):\n"
    "reason. A description gives its text as the data line of the question after\n"
    "it. The whole import is one locked step: a failure part-way leaves TESTS.REC\n"
    "as it was. Exit status 0 when every question was stored, 3 when some were\n"
    "refused or skipped, 2 for a usage error, 1 when the file could not be read\n"
    "or the bank could not be written (nothing is stored then).\n";

constexpr std::chrono::seconds kLockWait{5};

bool looks_like_xml(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return false;
  text.remove_prefix(start);
  return text.substr(0, 5) == "<?xml" || text.substr(0, 5) == "<quiz";
}

std::vector<ImportItem> read_items(const std::string& text, InterchangeFormat format) {
  return format == InterchangeFormat::moodle_xml ? read_moodle_xml(text) : read_gift(text);
}

// One line; what the file holds is quoted with its control characters as
// code points, so that no question writes to the terminal.
void report(std::ostream& err, const std::string& file, const PlannedQuestion& p, const std::string& what) {
  std::string line = file + ":" + std::to_string(p.line) + ": ";
  line += p.skipped ? std::string("description") : "question " + std::to_string(p.ordinal);
  line += " (" + (p.title.empty() ? std::string("no name") : p.title) + "): " + what;
  err << terminal_safe(line) << "\n";
}

int run_import(CommandContext& context) {
  auto args = parse_arguments(context.args, {"--name", "--format"}, {"--dry-run"});
  if (args.words.size() != 1) throw UsageError(args.words.empty() ? "which file?" : "one file at a time");
  const std::string path = args.words.front();
  const std::string shown = path == "-" ? "stdin" : path;
  std::optional<std::string> name;
  if (args.has("--name")) {
    // As the entry form, which asks again for an empty name or a lone space.
    const std::string typed = args.value("--name");
    if (typed.empty() || typed == " ") throw UsageError("--name needs a data base name");
    name = name_field(typed);
  }
  auto format = chosen_format(args.value("--format"), path);
  bool dry_run = args.has("--dry-run");

  std::string text = read_whole_file(path);
  if (!format) format = looks_like_xml(text) ? InterchangeFormat::moodle_xml : InterchangeFormat::gift;
  std::vector<ImportItem> items;
  try {
    items = read_items(text, *format);
  } catch (const FormatError& e) {
    context.err << terminal_safe(shown) << ":" << e.line << ": " << e.what() << "\n" << "nothing stored\n";
    return kExitFailure;
  }
  auto plan = plan_import(items, name);
  std::vector<QuestionRecord> records;
  std::vector<PlannedQuestion*> stored;
  for (auto& p : plan) {
    if (!p.record) continue;
    records.push_back(*p.record);
    stored.push_back(&p);
  }
  if (!records.empty()) {
    // A dry run asks the bank how many would find a free record.
    QuestionFile bank(".");
    bank.open_question_file();
    size_t kept = dry_run ? static_cast<size_t>(bank.free_records_for(static_cast<int>(records.size()), kLockWait))
                          : bank.store_new_questions(records, kLockWait).size();
    bank.close_all_files();
    for (size_t i = kept; i < stored.size(); ++i) {
      stored[i]->record.reset();
      stored[i]->refusal = refusal_text::bank_full();
    }
  }
  int refused = 0, skipped = 0, done = 0;
  for (const auto& p : plan) {
    if (p.record) {
      ++done;
      for (const auto& w : p.warnings) report(context.err, shown, p, "warning: " + w);
    } else {
      ++(p.skipped ? skipped : refused);
      report(context.err, shown, p, (p.skipped ? "skipped: " : "") + p.refusal);
    }
  }
  context.err << (dry_run ? "would store " : "stored ") << done << ", refused " << refused;
  if (skipped) context.err << ", skipped " << skipped;
  context.err << "\n";
  return refused || skipped ? kExitPartial : kExitOk;
}

}  // namespace

Subcommand import_command() {
  return {"import", "questions from a GIFT or Moodle XML file into the bank", kHelp, run_import};
}

}  // namespace testbank
