// testbank grade: the class's answers marked against the key of the test.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <ostream>

#include "base/runtime_failure.h"
#include "cli/arguments.h"
#include "cli/bank.h"
#include "cli/commands.h"
#include "cli/interchange_options.h"
#include "base/cp437.h"
#include "printer/paper_size.h"
#include "grading/grade_report.h"
#include "grading/report_pdf.h"
#include "interchange/bank_text.h"

namespace testbank {

namespace {

const char* kHelp =
    "usage: testbank [-C DIR] grade KEY.csv RESPONSES.csv [--scores FILE] [--items FILE]\n"
    "                [--report FILE.pdf] [--paper a4|letter]\n"
    "\n"
    "Marks each pupil's answers against the key that 'testbank print --key' wrote\n"
    "and prints a summary of the class (pupils, questions, mean, median, standard\n"
    "deviation, lowest, highest, reliability) and the questions to look at.\n"
    "RESPONSES.csv ('-' for standard input) has the header student,version,1,...,N\n"
    "and one line per pupil: the name, the version letter (empty for a test\n"
    "without versions), one cell per printed question, empty for no answer; the\n"
    "blanks of a fill-in question in one cell, separated by '|'.\n"
    "\n"
    "  --scores FILE      student,version,score,max,percent, one line per pupil.\n"
    "  --items FILE       record,kind,line1,answered,mean,discrimination,A,B,C,\n"
    "                     blank: one line per question of the bank on the test.\n"
    "  --report FILE.pdf  the summary, a histogram of the scores, each question's\n"
    "                     mean and discrimination, and the item table, as a PDF.\n"
    "  --paper a4|letter  the report's paper; default the system's paper size\n"
    "                     (/etc/papersize), else a4.\n"
    "\n"
    "Line 1 of each question comes from TESTS.REC of the working directory. A line\n"
    "of RESPONSES.csv that cannot be marked is named on standard error as\n"
    "FILE:LINE: reason and left out of every figure. Exit status 0 when every line\n"
    "was marked, 3 when some were left out, 2 for a usage error, 1 when a file\n"
    "could not be read or written, the key is not whole or no line could be\n"
    "marked (then nothing is written). An output may not replace an input or\n"
    "another output (a usage error).\n";

// An empty path means that this output was not asked for; the overwrite check and the writing both
// go by that.
struct Outputs {
  std::string scores, items, report;
  PaperSize paper;
};

std::string shown_name(const std::string& path) { return path == "-" ? "standard input" : path; }

// Nothing is graded: why, on standard error.
struct Refusal {
  // Completes "testbank grade: ...: nothing graded", so it is a clause without a full stop.
  // run_grade catches it and returns kExitFailure.
  std::string why;
};

// A syntax error gives two messages: the place and the reason here, then the Refusal that
// run_grade prints. Other exceptions, such as a file that cannot be read, pass through unchanged.
std::vector<CsvRow> csv_file(const std::string& path, std::ostream& err) {
  try {
    return read_csv_rows(read_whole_file(path));
  } catch (const CsvSyntaxError& e) {
    err << shown_name(path) << ":" << e.line << ": " << e.what() << "\n";
    throw Refusal{shown_name(path) + " is not CSV"};
  }
}

// Line 1 of each question on the test, from the bank; "" for a record the
// bank does not hold (or a bank that cannot be read).
std::vector<std::string> lines_one(const AnswerKey& key, std::ostream& err) {
  // Sized to the key's questions and empty from the start, so lines[q] belongs to key.questions[q]
  // even where the bank has no such record.
  std::vector<std::string> lines(key.questions.size());
  std::vector<NumberedRecord> bank;
  try {
    // Marking needs only the key and the responses, so a bank that cannot be read costs the texts
    // in the report, not the grading.
    bank = read_bank();
  } catch (const RuntimeFailure& f) {
    err << "testbank grade: TESTS.REC: " << f.report() << " (line 1 of the questions left empty)\n";
  }
  for (std::size_t q = 0; q < key.questions.size(); ++q)
    for (const auto& stored : bank)
      if (stored.number == key.questions[q].record)
        lines[q] = cp437_to_utf8(without_fill(stored.record.line1));
  return lines;
}

// The same file by its name or, when it exists, by what it is.
bool same_file(const std::string& a, const std::string& b) {
  // With an error_code, equivalent gives false instead of throwing when a path does not exist, so
  // an output that is still to be created passes this check without an exception.
  std::error_code ec;
  return a == b || std::filesystem::equivalent(a, b, ec);
}

// An output may not replace an input or another output: a slip of the
// keyboard would cost the teacher the class's answers.
void refuse_overwrites(const Outputs& o, const std::vector<std::string>& inputs) {
  // Pairs each option's name, for the message, with a pointer to its path in `o`; the list must
  // not outlive that object.
  std::vector<std::pair<const char*, const std::string*>> outs = {
      {"--scores", &o.scores}, {"--items", &o.items}, {"--report", &o.report}};
  for (std::size_t i = 0; i < outs.size(); ++i) {
    if (outs[i].second->empty()) continue;
    for (const auto& in : inputs)
      if (same_file(*outs[i].second, in))
        throw UsageError(std::string(outs[i].first) + " would replace the input " + in);
    // Starting at i + 1 compares each pair of outputs once. A later path that is empty cannot
    // match, because the path at i is not empty here.
    for (std::size_t j = i + 1; j < outs.size(); ++j)
      if (same_file(*outs[i].second, *outs[j].second))
        throw UsageError(std::string(outs[i].first) + " and " + outs[j].first + " name the same file");
  }
}

// What the command line asks for, read by CLI11: the two files and the
// outputs. Each option at most once.
struct GradeLine {
  std::vector<std::string> files;
  Outputs outputs;
};

// The options are gathered as lists so that a second --scores can be seen and refused instead of
// quietly replacing the first. No value gives "", which Outputs takes as not asked for.
std::string at_most_one(const std::vector<std::string>& values, const std::string& name) {
  if (values.size() > 1) throw UsageError(name + " is given more than once");
  return values.empty() ? std::string() : values.front();
}

// Settles all that can be wrong with the command line before any input is read. The overwrite
// check comes last, as it needs both the input files and the finished outputs.
GradeLine read_grade_line(const std::vector<std::string>& args) {
  CLI::App app;
  std::vector<std::string> scores, items, report, paper;
  add_values(app, "--scores", scores);
  add_values(app, "--items", items);
  add_values(app, "--report", report);
  add_values(app, "--paper", paper);
  GradeLine line;
  parse_command(app, args, line.files);
  if (line.files.size() != 2) throw UsageError("give the key and the responses: KEY.csv RESPONSES.csv");
  Outputs& o = line.outputs;
  // The members of a braced list are evaluated from left to right, so when several options are
  // repeated, the first in this order is the one reported. The system's paper stands unless
  // --paper replaces it below.
  o = {at_most_one(scores, "--scores"), at_most_one(items, "--items"), at_most_one(report, "--report"),
       system_paper_size()};
  if (std::string name = at_most_one(paper, "--paper"); !name.empty()) {
    auto named = paper_by_name(name);
    if (!named) throw UsageError("--paper is a4 or letter");
    o.paper = *named;
  }
  // write_whole_file would take "-" as standard output, where the summary is printed, so it is
  // refused for the outputs. It stays allowed for the inputs.
  for (const auto* file : {&o.scores, &o.items, &o.report})
    if (*file == "-") throw UsageError("the files of --scores, --items and --report are files, not '-'");
  refuse_overwrites(o, line.files);
  return line;
}

// Each write is guarded by its path, so the empty text made for an output that was not asked for
// never reaches a file.
void write_outputs(const Outputs& o, const GradeReport& report, const std::string& title) {
  // Everything is made before the first file is written.
  std::string scores = o.scores.empty() ? "" : scores_csv(report);
  std::string items = o.items.empty() ? "" : items_csv(report);
  std::string pdf = o.report.empty() ? "" : render_grade_report(report, o.paper, title);
  if (!o.scores.empty()) write_whole_file(o.scores, scores);
  if (!o.items.empty()) write_whole_file(o.items, items);
  if (!o.report.empty()) write_whole_file(o.report, pdf);
}

// Works in stages, each needing the one before: the key, the responses marked against it, the
// bank's texts, the statistics, the outputs. Each Refusal is thrown before write_outputs, so a
// refused run leaves no output file behind.
int grade_class(CommandContext& context) {
  GradeLine line = read_grade_line(context.args);
  const std::string& key_path = line.files[0];
  const std::string& responses_path = line.files[1];
  const Outputs& outputs = line.outputs;
  auto& err = context.err;

  std::vector<LineFault> key_faults;
  auto key = read_answer_key(csv_file(key_path, err), key_faults);
  // Printed before the key is tested, so the reader sees the faulty lines first and then that the
  // key is not whole.
  for (const auto& f : key_faults) err << shown_name(key_path) << ":" << f.line << ": " << f.reason << "\n";
  if (!key) throw Refusal{shown_name(key_path) + " is not a whole key"};

  LineFault header_fault;
  // Two kinds of failure come back: no result at all when the header does not fit the key, and
  // single lines in left_out, which don't stop the rest.
  auto marked = mark_class(*key, csv_file(responses_path, err), header_fault);
  const std::string responses_name = shown_name(responses_path);
  if (!marked) {
    err << responses_name << ":" << header_fault.line << ": " << header_fault.reason << "\n";
    throw Refusal{responses_name + " does not fit the key"};
  }
  for (const auto& f : marked->left_out) err << responses_name << ":" << f.line << ": " << f.reason << "\n";
  // From here on the class has at least one pupil, so the statistics are not asked to work on an
  // empty class.
  if (marked->pupils.empty()) throw Refusal{"no line of " + responses_name + " could be marked"};

  // The count and the lines have to be taken before grade(), which is given `key`, `marked` and
  // `lines` by move. After that call only `report` may be used.
  std::size_t left_out = marked->left_out.size();
  auto lines = lines_one(*key, err);
  GradeReport report = grade(std::move(*key), std::move(*marked), std::move(lines));
  write_outputs(outputs, report, responses_name);
  context.out << summary_text(report);
  // With 28 pupil lines of which 2 could not be marked, this says "graded 26, left out 2" and the
  // status is kExitPartial.
  err << "graded " << report.marked.pupils.size() << ", left out " << left_out << "\n";
  return left_out ? kExitPartial : kExitOk;
}

// Catches Refusal alone; a UsageError or a RuntimeFailure goes on to the caller.
int run_grade(CommandContext& context) {
  try {
    return grade_class(context);
  } catch (const Refusal& r) {
    context.err << "testbank grade: " << r.why << ": nothing graded\n";
    return kExitFailure;
  }
}

}  // namespace

Subcommand grade_command() {
  return {"grade", "the class's answers marked against a key, with item statistics", kHelp, run_grade};
}

}  // namespace testbank
