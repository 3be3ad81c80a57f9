// testbank print: a whole test printed without the screens, with the bytes
// the interactive print-all run sends for the same answers.
#include <cstdlib>
#include <ostream>
#include <string>

#include "cli/arguments.h"
#include "cli/batch_print.h"
#include "cli/commands.h"
#include "printer/paper_size.h"
#include "interchange/bank_text.h"

namespace testbank {

namespace {

const char* kHelp =
    "usage: testbank [-C DIR] print [--name NAME]... [--title TITLE] [--lines 66|60]\n"
    "                [--copies N] [--answers] [--answer-copies N] [--printer DEST]\n"
    "                [--paper SIZE] [--quiet]\n"
    "\n"
    "Prints a test from TESTS.REC as the screens print it: a new test with TITLE,\n"
    "print all (A) of each NAME in turn, the later names going on with the same\n"
    "test, and the last page numbered (#). No name prints every question, as the\n"
    "name ? retrieves them.\n"
    "\n"
    "  --name NAME         a data base name (cut to 10 characters); may be repeated.\n"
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
  auto unicode = utf8_to_unicode(utf8);
  if (!unicode) throw UsageError(what + " is not UTF-8 text");
  char32_t bad = 0;
  auto cp437 = unicode_to_cp437_text(*unicode, bad);
  if (!cp437) throw UsageError(what + " holds a character the bank cannot store");
  return *cp437;
}

int count_option(const ParsedArgs& args, const std::string& name) {
  const std::string text = args.value(name);
  if (text.empty()) return 0;
  if (text.find_first_not_of("0123456789") != std::string::npos || text.size() > 3)
    throw UsageError(name + " takes a whole number from 0 to 999");
  return std::stoi(text);
}

PrintRequest read_request(const std::vector<std::string>& argv) {
  ParsedArgs args = parse_arguments(
      argv, {"--name", "--title", "--lines", "--copies", "--answer-copies", "--printer", "--paper"},
      {"--answers", "--quiet"});
  if (!args.words.empty()) throw UsageError("print takes options only ('" + args.words[0] + "')");
  PrintRequest r;
  for (const std::string& name : args.all("--name")) {
    if (name.empty()) throw UsageError("--name needs a data base name");
    r.names.push_back(bank_text("--name", name));
  }
  if (args.has("--title")) {
    r.test_title = bank_text("--title", args.value("--title"));
    if (r.test_title.size() > 10) throw UsageError("--title is longer than 10 characters");
    if (r.test_title.find_first_not_of(' ') == std::string::npos)
      throw UsageError("--title is blank");
  }
  const std::string lines = args.value("--lines");
  if (lines == "60") r.page_length = 48;
  else if (!lines.empty() && lines != "66") throw UsageError("--lines is 66 or 60");
  r.copies = count_option(args, "--copies");
  r.answer_copies = count_option(args, "--answer-copies");
  r.answer_sheets = args.has("--answers") || args.has("--answer-copies");
  const std::string paper = args.value("--paper");
  if (!paper.empty() && !paper_by_name(paper)) throw UsageError("--paper is a4 or letter");
  r.paper = paper;
  r.quiet = args.has("--quiet");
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
  std::string parts = counted(o.pages, "test page", "test pages");
  if (o.copies > 0) parts += ", " + counted(o.copies, "copy", "copies");
  if (o.answer_sheets > 0) parts += ", " + counted(o.answer_sheets, "answer sheet", "answer sheets");
  const std::string to = printer.empty() ? "PRINTER.TXT" : printer.rfind("pdf:", 0) == 0 ? printer.substr(4) : printer;
  return "printed " + counted(o.pages + o.copies + o.answer_sheets, "page", "pages") + " (" + parts +
         ") to " + to;
}

void report_missing(std::ostream& err, const PrintOutcome& outcome) {
  for (size_t i = 0; i < outcome.missing_names.size(); ++i) {
    const std::string& name = outcome.missing_names[i];
    if (name == "?") {
      err << "testbank print: TESTS.REC holds no questions\n";
      continue;
    }
    err << "testbank print: no questions under the data base name '" << cp437_to_utf8(name) << "'";
    const std::vector<std::string>& others = outcome.names_in_other_case[i];
    for (size_t k = 0; k < others.size(); ++k)
      err << (k == 0 ? " (the bank has " : ", ") << cp437_to_utf8(others[k]);
    if (!others.empty()) err << "; names are matched exactly)";
    err << "\n";
  }
}

int run_print(CommandContext& context) {
  const PrintRequest request = read_request(context.args);
  const PrintOutcome outcome = batch_print(request, ".", context.err);
  report_missing(context.err, outcome);
  if (!outcome.missing_names.empty()) return kExitFailure;
  if (!request.quiet) context.err << "testbank print: " << printed_line(outcome, request.printer) << "\n";
  return outcome.refused_too_long > 0 ? kExitPartial : kExitOk;
}

}  // namespace

Subcommand print_command() {
  return {"print", "print a test without the screens, as print all and # print it", kHelp,
          run_print};
}

}  // namespace testbank
