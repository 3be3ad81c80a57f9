// testbank export: questions of the bank to GIFT or Moodle XML.
#include <algorithm>
#include <ostream>

#include "cli/arguments.h"
#include "cli/bank.h"
#include "cli/commands.h"
#include "cli/interchange_options.h"
#include "interchange/bank_text.h"
#include "interchange/gift_writer.h"
#include "interchange/moodle_xml_writer.h"

namespace testbank {

namespace {

const char* kHelp =
    "usage: testbank [-C DIR] export [--name NAME]... [--format gift|xml] [--output FILE]\n"
    "\n"
    "Writes the questions of TESTS.REC, in record order, as GIFT or Moodle XML\n"
    "(UTF-8, LF line ends), for Moodle and every tool that reads these formats.\n"
    "\n"
    "  --name NAME    only the questions of this data base name; give it again\n"
    "                 for more names. Without it, every question.\n"
    "  --format F     gift or xml. Without it, from FILE's extension (.gift and\n"
    "                 .txt GIFT, .xml Moodle XML), else GIFT.\n"
    "  --output FILE  the file to write (replaced whole). Without it, or '-',\n"
    "                 standard output.\n"
    "\n"
    "Each question is named NAME-n, n its record number, so that a second export\n"
    "names it alike. A fill-in-the-blanks question with two or three blanks has\n"
    "no GIFT form: it is left out and listed (use --format xml). Exit status 0\n"
    "when every question was written, 3 when some were left out, 2 for a usage\n"
    "error, 1 when a file could not be read or written.\n";

int run_export(CommandContext& context) {
  auto args = parse_arguments(context.args, {"--name", "--format", "--output"});
  if (!args.words.empty()) throw UsageError("unexpected argument '" + args.words.front() + "'");
  std::string output = args.value("--output");
  // --format wins, then the extension of the output. An empty output and "-" have no extension, so
  // they fall through to GIFT.
  auto format = chosen_format(args.value("--format"), output).value_or(InterchangeFormat::gift);
  std::vector<std::string> names;
  // Each name gets the form name_field makes for the stored field, code page 437 at a width of 10,
  // so that the plain comparison with database_name below can match.
  for (const auto& typed : args.all("--name")) names.push_back(name_field(typed));

  auto bank = read_bank();
  std::vector<NumberedRecord> chosen;
  // Walking the bank once keeps the record order, whatever the order of the --name options. The
  // chosen records are moved out, so `bank` must not be read after this loop.
  for (auto& stored : bank)
    if (names.empty() || std::find(names.begin(), names.end(), stored.record.database_name) != names.end())
      chosen.push_back(std::move(stored));
  int status = kExitOk;
  // A name that matches nothing doesn't stop the export: it is reported, the other names are still
  // written, and the status becomes kExitPartial.
  for (const auto& name : names) {
    bool any = std::any_of(chosen.begin(), chosen.end(),
                           [&](const NumberedRecord& r) { return r.record.database_name == name; });
    if (!any) {
      context.err << "testbank export: no question has the name '" << cp437_to_utf8(without_fill(name))
                  << "'\n";
      status = kExitPartial;
    }
  }
  std::vector<SkippedQuestion> skipped;
  std::string text = format == InterchangeFormat::gift ? write_gift(chosen, skipped) : write_moodle_xml(chosen, skipped);
  for (const auto& s : skipped)
    context.err << "TESTS.REC: record " << s.number << " (" << s.title << "): " << s.reason << "\n";
  // write_whole_file writes to the descriptor itself, past any stream buffer, so what context.out
  // still holds has to go out first to keep the order.
  context.out.flush();
  // write_whole_file knows standard output as "-", so an output that was not given is turned into
  // that.
  write_whole_file(output.empty() ? "-" : output, text);
  // The counts go to the error stream, so that they don't mix with questions exported to standard
  // output. With 12 chosen and 2 without a form in this format it says "exported 10, skipped 2".
  context.err << "exported " << chosen.size() - skipped.size() << ", skipped " << skipped.size() << "\n";
  return skipped.empty() ? status : kExitPartial;
}

}  // namespace

Subcommand export_command() {
  return {"export", "questions to a GIFT or Moodle XML file", kHelp, run_export};
}

}  // namespace testbank
