// testbank print: a whole test printed without the screens, with the bytes
// the interactive print-all run sends for the same answers.
#include <charconv>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <random>
#include <string>

#include "cli/arguments.h"
#include "cli/batch_print.h"
#include "cli/commands.h"
#include "cli/interchange_options.h"
#include "printer/paper_size.h"
#include "interchange/bank_text.h"

namespace testbank {

namespace {

// Turns the command line into two requests, one for the test and one for versions, random picks
// and the key, and hands both to batch_print, which does the printing. Options are checked before
// that call, so a usage error is raised before a page goes out. The outcome that comes back drives
// the rest: names without questions, the key file, the summary line and the exit status. The names
// and their pick counts travel in separate lists that belong together by position.
const char* kHelp =
    "usage: testbank [-C DIR] print [--name NAME[:COUNT]]... [--title TITLE]\n"
    "                [--lines 66|60] [--copies N] [--answers] [--answer-copies N]\n"
    "                [--printer DEST] [--paper SIZE] [--versions N] [--seed S]\n"
    "                [--key FILE] [--key-page] [--quiet]\n"
    "\n"
    "Prints a test from TESTS.REC as the screens print it: a new test with TITLE,\n"
    "print all (A) of each NAME in turn, the later names going on with the same\n"
    "test, and the last page numbered (#). No name prints every question, as the\n"
    "name ? retrieves them.\n"
    "\n"
    "  --name NAME         a data base name (cut to 10 characters); may be repeated.\n"
    "  --name NAME:COUNT   COUNT of NAME's questions picked at random (all of them,\n"
    "                      with a warning, when NAME has fewer), in bank order.\n"
    "  --title TITLE       the test title in every footer, at most 10 characters.\n"
    "                      Without it the footers end in \"OF TEST - \".\n"
    "  --lines 66|60       lines per printed page (the page-length keys 1 and 2);\n"
    "                      66 when not given.\n"
    "  --copies N          N copies more of each page (the Y answers at the page end).\n"
    "  --answers           the answer sheet of each page.\n"
    "  --answer-copies N   N copies more of each answer sheet (implies --answers).\n"
    "  --printer DEST      where the pages go, as for the interactive program;\n"
    "                      default $TESTBANK_PRINTER, else PRINTER.TXT (appended).\n"
    "  --paper a4|letter   the paper of a PDF or CUPS destination; default the\n"
    "                      system's paper size (/etc/papersize), else a4.\n"
    "  --versions N        N versions (1 to 26) of the same questions, A, B, ... one\n"
    "                      after the other, each a test of its own with VERSION A,\n"
    "                      B, ... in its footers: each section's questions and each\n"
    "                      multiple choice's choices shuffled.\n"
    "  --seed S            picks and shuffles from the whole number S; without it a\n"
    "                      seed is drawn and shown on standard error.\n"
    "  --key FILE          the answer key of every version as CSV (- for standard\n"
    "                      output), written whole or not at all.\n"
    "  --key-page          an answer key page after each version's last page.\n"
    "  --quiet             no line on standard error after a test printed.\n"
    "\n"
    "A printed test is reported on standard error: what was printed and where to\n"
    "(\"printed 3 pages (2 test pages, 1 answer sheet) to b.pdf\"). Names are\n"
    "matched exactly; a name that matches stored names but for case says so.\n"
    "\n"
    "Exit status: 0 printed; 3 printed, but a question was refused as too long for\n"
    "its page (listed on standard error, and printed at the top of the next page);\n"
    "1 a failure (TESTS.REC, the printer, a name without questions: nothing\n"
    "printed then); 2 a usage error.\n";

// Command-line text (UTF-8) as the bank's CP437 bytes.
std::string bank_text(const std::string& what, const std::string& utf8) {
  // Conversion goes through Unicode in two steps, so malformed UTF-8 and a character without a
  // CP437 byte get separate messages. The result has one byte per character, which lets callers
  // check lengths with size().
  auto unicode = utf8_to_unicode(utf8);
  if (!unicode) throw UsageError(what + " is not UTF-8 text");
  char32_t bad = 0;
  auto cp437 = unicode_to_cp437_text(*unicode, bad);
  if (!cp437) throw UsageError(what + " holds a character the bank cannot store");
  return *cp437;
}

int count_option(const ParsedArgs& args, const std::string& name) {
  const std::string text = args.value(name);
  // An option given with an empty value counts as 0, like one left out.
  if (text.empty()) return 0;
  // The digit test rules out signs and spaces, and the limit of three characters keeps std::stoi
  // within range, so it cannot throw here.
  if (text.find_first_not_of("0123456789") != std::string::npos || text.size() > 3)
    throw UsageError(name + " takes a whole number from 0 to 999");
  return std::stoi(text);
}

// Versions, random picks and answer keys.
struct VersionOptions {
  // Its pick_counts holds one entry per --name, in the order given; 0 stands for all questions of
  // that name.
  VersionRequest request;
  bool seeded = false;   // --seed given
  std::string key_file;  // "" for none, "-" for standard output
};

// Digits only, at most max_digits of them.
std::optional<std::uint64_t> whole_number(const std::string& text, size_t max_digits) {
  if (text.empty() || text.size() > max_digits || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  std::uint64_t n = 0;
  // A text within max_digits can still be too large: twenty nines pass the length test but exceed
  // 64 bits, and from_chars then reports an error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

// "NAME:COUNT" as the name and the count (after the last colon); "NAME"
// alone with count 0, every question.
std::pair<std::string, int> name_and_count(const std::string& value) {
  // Splitting at the last colon lets a name contain colons itself: "A:B:5" gives the name "A:B"
  // and the count 5. A name that has a colon but no count is refused, since what follows its last
  // colon is read as one.
  const size_t colon = value.rfind(':');
  if (colon == std::string::npos) return {value, 0};
  // Nine digits at most, so the cast to int below cannot overflow.
  const auto count = whole_number(value.substr(colon + 1), 9);
  if (!count || *count == 0)
    throw UsageError("--name " + value + ": COUNT is a whole number from 1 to 999999999");
  return {value.substr(0, colon), static_cast<int>(*count)};
}

VersionOptions read_version_options(const ParsedArgs& args) {
  VersionOptions o;
  // Walks the --name values in the same order as read_request does, so that entry i here belongs
  // to names[i] there. Filtering or reordering one list alone would give counts to the wrong
  // names.
  for (const std::string& name : args.all("--name")) o.request.pick_counts.push_back(name_and_count(name).second);
  if (args.has("--versions")) {
    const auto n = whole_number(args.value("--versions"), 2);
    if (!n || *n < 1 || *n > 26) throw UsageError("--versions takes a whole number from 1 to 26");
    o.request.versions = static_cast<int>(*n);
  }
  if (args.has("--seed")) {
    const auto seed = whole_number(args.value("--seed"), 20);
    if (!seed) throw UsageError("--seed takes a whole number from 0 to 18446744073709551615");
    // The separate flag is needed because 0 is a valid seed and could not mark a missing one.
    o.request.seed = *seed;
    o.seeded = true;
  }
  if (args.has("--key")) {
    o.key_file = args.value("--key");
    if (o.key_file.empty()) throw UsageError("--key needs a file (- for standard output)");
  }
  o.request.key_page = args.has("--key-page");
  return o;
}

// True when the seed matters: some name has a COUNT, or versions were asked for. A single version
// counts too, as the test is for more than 0.
bool draws_at_random(const VersionRequest& r) {
  for (int count : r.pick_counts)
    if (count > 0) return true;
  return r.versions > 0;
}

// Without --seed, a seed of a few digits, shown so that the same test can
// be printed again.
void draw_seed(VersionOptions& o, std::ostream& err) {
  // Must run before batch_print, which receives the seed in the request. A test that uses no
  // randomness gets no seed line.
  if (o.seeded || !draws_at_random(o.request)) return;
  // The remainder keeps the seed between 0 and 999999, short enough to retype, and --seed accepts
  // that whole range.
  o.request.seed = std::random_device{}() % 1000000;
  err << "seed " << o.request.seed << ": give --seed " << o.request.seed << " to print the same "
      << (o.request.versions > 0 ? "versions" : "test") << " again\n";
}

PrintRequest read_request(const ParsedArgs& args) {
  PrintRequest r;
  for (const std::string& value : args.all("--name")) {
    // The count is dropped here and collected by read_version_options. A malformed COUNT already
    // throws at this point.
    const std::string name = name_and_count(value).first;
    if (name.empty()) throw UsageError("--name needs a data base name");
    r.names.push_back(bank_text("--name", name));
  }
  if (args.has("--title")) {
    r.test_title = bank_text("--title", args.value("--title"));
    // Measured after conversion, so an accented letter that takes two bytes in UTF-8 counts as one
    // character. Names get no length check here.
    if (r.test_title.size() > 10) throw UsageError("--title is longer than 10 characters");
    // Also catches an empty title, in which no character other than a space is found either.
    if (r.test_title.find_first_not_of(' ') == std::string::npos)
      throw UsageError("--title is blank");
  }
  const std::string lines = args.value("--lines");
  // With 66, or no value, page_length keeps the default of PrintRequest.
  if (lines == "60") r.page_length = 48;
  else if (!lines.empty() && lines != "66") throw UsageError("--lines is 66 or 60");
  r.copies = count_option(args, "--copies");
  r.answer_copies = count_option(args, "--answer-copies");
  // Presence alone decides: --answer-copies 0 still turns the answer sheets on, with no further
  // copies.
  r.answer_sheets = args.has("--answers") || args.has("--answer-copies");
  const std::string paper = args.value("--paper");
  // An unknown paper is refused here; an empty text is passed on when none was named.
  if (!paper.empty() && !paper_by_name(paper)) throw UsageError("--paper is a4 or letter");
  r.paper = paper;
  r.quiet = args.has("--quiet");
  // The option wins over the environment variable. An empty --printer is an error, while an empty
  // variable leaves printer empty, just as an unset one does.
  if (args.has("--printer")) {
    r.printer = args.value("--printer");
    if (r.printer.empty()) throw UsageError("--printer needs a destination");
  } else if (const char* p = std::getenv("TESTBANK_PRINTER")) {
    r.printer = p;
  }
  return r;
}

std::string counted(int n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "printed 3 pages (2 test pages, 1 answer sheet) to b.pdf"
std::string printed_line(const PrintOutcome& o, const std::string& printer) {
  // Test pages are named even when there are none; the other parts appear only above zero. One
  // page with two copies reads "3 pages (1 test page, 2 copies)", the first number being the sum
  // of the parts.
  std::string parts = counted(o.pages, "test page", "test pages");
  if (o.copies > 0) parts += ", " + counted(o.copies, "copy", "copies");
  if (o.answer_sheets > 0) parts += ", " + counted(o.answer_sheets, "answer sheet", "answer sheets");
  if (o.key_pages > 0) parts += ", " + counted(o.key_pages, "key page", "key pages");
  // An empty destination is reported under the default file's name, and a leading "pdf:" is cut so
  // that the reader sees just the file: "pdf:b.pdf" becomes "b.pdf".
  const std::string to = printer.empty() ? "PRINTER.TXT" : printer.rfind("pdf:", 0) == 0 ? printer.substr(4) : printer;
  return "printed " + counted(o.pages + o.copies + o.answer_sheets + o.key_pages, "page", "pages") + " (" + parts +
         ") to " + to;
}

void report_missing(std::ostream& err, const PrintOutcome& outcome) {
  for (size_t i = 0; i < outcome.missing_names.size(); ++i) {
    const std::string& name = outcome.missing_names[i];
    // The name ? stands for the whole bank, so its absence means there are no questions at all,
    // and spelling hints would make no sense.
    if (name == "?") {
      err << "testbank print: TESTS.REC holds no questions\n";
      continue;
    }
    err << "testbank print: no questions under the data base name '" << cp437_to_utf8(name) << "'";
    // Runs parallel to missing_names: entry i lists the stored names that differ from it only in
    // case. The opening bracket is written with the first of them and closed below only if there
    // was one.
    const std::vector<std::string>& others = outcome.names_in_other_case[i];
    for (size_t k = 0; k < others.size(); ++k)
      err << (k == 0 ? " (the bank has " : ", ") << cp437_to_utf8(others[k]);
    if (!others.empty()) err << "; names are matched exactly)";
    err << "\n";
  }
}

int run_print(CommandContext& context) {
  const ParsedArgs args = parse_arguments(
      context.args,
      {"--name", "--title", "--lines", "--copies", "--answer-copies", "--printer", "--paper",
       "--versions", "--seed", "--key"},
      {"--answers", "--quiet", "--key-page"});
  if (!args.words.empty()) throw UsageError("print takes options only ('" + args.words[0] + "')");
  const PrintRequest request = read_request(args);
  VersionOptions versions = read_version_options(args);
  draw_seed(versions, context.err);
  // Key rows are requested only when a file will take them; --key-page is a separate flag of the
  // request.
  versions.request.key_rows = !versions.key_file.empty();
  const PrintOutcome outcome = batch_print(request, ".", context.err, versions.request);
  report_missing(context.err, outcome);
  // Leaves before the key file and the summary line, so neither is produced for a test with a
  // missing name.
  if (!outcome.missing_names.empty()) return kExitFailure;
  // Written after batch_print has returned, because the rows come from its outcome. If this write
  // throws, the pages have already been sent.
  if (!versions.key_file.empty()) write_whole_file(versions.key_file, key_csv(outcome.key));
  if (!request.quiet) context.err << "testbank print: " << printed_line(outcome, request.printer) << "\n";
  // A refused question does not stop the run: the key and the summary are still written, and only
  // the status tells.
  return outcome.refused_too_long > 0 ? kExitPartial : kExitOk;
}

}  // namespace

Subcommand print_command() {
  return {"print", "print a test without the screens, as print all and # print it", kHelp,
          run_print};
}

}  // namespace testbank
