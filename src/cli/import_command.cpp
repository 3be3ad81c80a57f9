// testbank import: questions of a GIFT or Moodle XML file into the bank.
#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/import_report.h"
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
    "it. The whole import is one locked step: a failure part-way, a crash or a\n"
    "stop (Ctrl-C, SIGTERM, SIGHUP) leaves TESTS.REC as it was. A file larger\n"
    "than 64 MB is refused. Exit status 0 when every question was stored, 3 when\n"
    "some were refused or skipped, 2 for a usage error, 1 when the file could not\n"
    "be read or the bank could not be written, 128 and the signal's number when a\n"
    "signal stopped it (nothing is stored then).\n";

constexpr std::chrono::seconds kLockWait{5};
// Far more than any bank holds (9999 records of 354 bytes) in any format.
constexpr std::size_t kLargestImport = std::size_t{64} << 20;

// SIGINT, SIGTERM and SIGHUP held back while the bank is written, so that
// the store can take every question back when one comes.
class StopSignalsHeld {
 public:
  // Blocked signals stay pending instead of ending the process. The mask is the calling thread's,
  // and the old one is kept so that the destructor restores it, not just unblocks the three.
  StopSignalsHeld() {
    sigemptyset(&set_);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set_, s);
    pthread_sigmask(SIG_BLOCK, &set_, &old_);
  }
  // A signal that is still pending is delivered as soon as the old mask lets it through, so one
  // that has been dealt with must be removed by take() before this runs.
  ~StopSignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  StopSignalsHeld(const StopSignalsHeld&) = delete;
  StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;
  // sigpending looks without removing, so the store can ask again and again and take() still finds
  // the signal afterwards.
  bool any_pending() const {
    sigset_t pending;
    sigpending(&pending);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
      if (sigismember(&pending, s) == 1) return true;
    return false;
  }
  // The signal that came, taken away (0 when none).
  int take() {
    // A zero timeout makes sigtimedwait a poll: with nothing pending it fails at once and the
    // result is 0. Only an interrupted call is repeated.
    timespec zero{0, 0};
    int s;
    while ((s = sigtimedwait(&set_, nullptr, &zero)) < 0 && errno == EINTR) {
    }
    return s < 0 ? 0 : s;
  }

 private:
  sigset_t set_, old_;
};

// Skips a UTF-8 byte order mark, then white space, and compares the next five bytes: "\n<quiz>" is
// XML. An empty or blank text gives false, so the caller takes it as GIFT.
bool looks_like_xml(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return false;
  text.remove_prefix(start);
  return text.substr(0, 5) == "<?xml" || text.substr(0, 5) == "<quiz";
}

void read_items(std::string& text, InterchangeFormat format, const ItemSink& take) {
  if (format == InterchangeFormat::moodle_xml) read_moodle_xml(text, take);
  else read_gift(text, take);
}

// Reads and plans the whole file before it opens the bank, so a format error on the last line
// still finds the bank untouched. The planner hands each question to the report, which later gives
// up its records for storing and tells what became of each.
int run_import(CommandContext& context) {
  auto args = parse_arguments(context.args, {"--name", "--format"}, {"--dry-run"});
  if (args.words.size() != 1) throw UsageError(args.words.empty() ? "which file?" : "one file at a time");
  const std::string path = args.words.front();
  const std::string shown = path == "-" ? "stdin" : path;
  std::optional<std::string> name;
  // Asks has() and not just for the value, so that --name with an empty text is refused and not
  // taken as no name at all.
  if (args.has("--name")) {
    // As the entry form, which asks again for an empty name or a lone space.
    const std::string typed = args.value("--name");
    if (typed.empty() || typed == " ") throw UsageError("--name needs a data base name");
    name = name_field(typed);
  }
  auto format = chosen_format(args.value("--format"), path);
  bool dry_run = args.has("--dry-run");

  std::string text;
  try {
    text = read_whole_file(path, kLargestImport);
  } catch (const TooLarge& big) {
    // An exact size comes from the file's own length; otherwise reading stopped at the limit and
    // only "more than 67108864 bytes" can be said.
    context.err << terminal_safe(shown) << ": " << (big.exact ? "" : "more than ") << (big.exact ? big.size : kLargestImport)
                << " bytes, larger than any bank holds (at most " << kLargestImport << " bytes are imported)\n"
                << "nothing stored\n";
    return kExitFailure;
  }
  // Nothing from --format or the extension: the content decides, which has to wait until the text
  // has been read.
  if (!format) format = looks_like_xml(text) ? InterchangeFormat::moodle_xml : InterchangeFormat::gift;
  // Each item is planned as it is read, and each planned question kept only
  // as far as the store and the report need it.
  ImportReport report(shown);
  try {
    ImportPlanner planner(name, static_cast<std::size_t>(kLastNewQuestionRecord),
                          [&](PlannedQuestion&& p) { report.add(std::move(p)); });
    read_items(text, *format, [&](ImportItem&& item) { planner.add(std::move(item)); });
    planner.finish();
  } catch (const FormatError& e) {
    context.err << terminal_safe(shown) << ":" << e.line << ": " << e.what() << "\n" << "nothing stored\n";
    return kExitFailure;
  }
  // Swapping with a temporary frees the memory before the bank is opened; clear() could keep the
  // capacity.
  std::string().swap(text);  // the report holds what is needed of it
  const std::vector<QuestionRecord> records = report.take_records();
  size_t kept = 0;
  // With nothing to store the bank is not opened, and `kept` stays 0.
  if (!records.empty()) {
    // A dry run asks the bank how many would find a free record.
    QuestionFile bank(".");
    bank.open_question_file();
    // Made just before the store and gone at the end of this block, so signals act as usual again
    // while the report is printed.
    StopSignalsHeld stop;
    // The callback turns false once a stop signal is pending. The number stored, or in a dry run
    // the number that would find room, is all that the report needs.
    kept = dry_run ? static_cast<size_t>(bank.free_records_for(static_cast<int>(records.size()), kLockWait))
                   : bank.store_new_questions(records, kLockWait, [&] { return !stop.any_pending(); }).size();
    bank.close_all_files();
    // The signal is taken in either case. If questions were stored, it came too late to undo them,
    // so the import ends with its normal report. With none kept the status tells the signal:
    // SIGINT, 2, gives 130 and SIGTERM, 15, gives 143.
    if (int signal = stop.take(); signal != 0 && kept == 0) {
      context.err << "stopped by SIG" << sigabbrev_np(signal) << ": every question taken back, nothing stored\n";
      return 128 + signal;
    }
  }
  return report.print(context.err, kept, dry_run) ? kExitOk : kExitPartial;
}
}  // namespace

Subcommand import_command() {
  return {"import", "questions from a GIFT or Moodle XML file into the bank", kHelp, run_import};
}

}  // namespace testbank
