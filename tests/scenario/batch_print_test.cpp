// testbank print against the screens: the same bank printed by the print
// command and by the keys of the interactive program (a new test, the page
// length, print all for each name, # at the end, the page-end answers) gives
// the same printer bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "cli/batch_print.h"
#include "cli/command_line.h"
#include "print_fixture.h"
#include "retrieval_fixture.h"

using namespace testbank;
using namespace testbank::testing;

namespace {

QuestionRecord named(QuestionRecord q, const std::string& name) {
  q.database_name = fit_width(name, 10);
  return q;
}

// Questions of every kind in a pattern that opens multiple-choice sections
// late on some pages (refused as too long there), under the given names in turn.
std::vector<QuestionRecord> mixed_bank(int count, const std::vector<std::string>& names) {
  std::vector<QuestionRecord> bank;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i + 1);
    const std::string& name = names[static_cast<size_t>(i) % names.size()];
    switch ((i * 7 + i / 5) % 6) {
      case 0: bank.push_back(named(true_false("TRUE " + n, "LINE TWO " + n, "T"), name)); break;
      case 1: bank.push_back(named(true_false("FALSE " + n, "", "F"), name)); break;
      case 2:
        bank.push_back(named(multiple_choice("CHOOSE " + n, "PICK ONE.", "A" + n, "B" + n, "C" + n, "B"), name));
        break;
      case 3: bank.push_back(named(multiple_choice("ONLY A " + n, "", "A" + n, "", "", "A"), name)); break;
      case 4: bank.push_back(named(fill_in("FILL " + n + " ____.", "", "X" + n), name)); break;
      default:
        bank.push_back(named(fill_in("BLANKS " + n, "LINE TWO", "ONE", "TWO", "THREE"), name));
    }
  }
  return bank;
}

// The keys of one page end for the request's answers (Caps Lock is on).
std::string page_end_keys(const PrintRequest& r) {
  std::string k = std::string(static_cast<size_t>(r.copies), 'Y') + "N";
  k += r.answer_sheets ? "Y" + std::string(static_cast<size_t>(r.answer_copies), 'Y') + "N" : "N";
  return keys_for(k);
}

// The pages closed by printing while the first `names` names are printed.
int pages_closed(const Scenario& s, PrintRequest r, size_t names) {
  r.names.resize(names);
  r.printer = "/dev/null";
  std::ostringstream ignored;
  return batch_print(r, s.dir(), ignored).pages - 1;
}

std::string printed_by_keys(const std::vector<QuestionRecord>& bank, const PrintRequest& r) {
  Scenario s;
  store_bank(s, bank);
  s.from_menu().type("2");
  int closed = 0;
  for (size_t i = 0; i < r.names.size(); ++i) {
    if (i > 0) s.type(keys_for("N"));  // a new data base name, from the display screen
    s.line(keys_for(r.names[i]));
    if (i == 0)
      s.type(keys_for("Y")).line(keys_for(r.test_title));
    else
      s.type(keys_for("N"));  // the same test goes on
    s.type(keys_for("A"));
    if (i == 0) s.type(r.page_length == 54 ? "1" : "2");
    for (int until = pages_closed(s, r, i + 1); closed < until; ++closed) s.type(page_end_keys(r));
  }
  s.type("#").type(page_end_keys(r)).after(30).press("\r");
  s.run();
  return s.printed();
}

struct Printed {
  std::string bytes;
  PrintOutcome outcome;
  std::string report;
};

Printed printed_by_command(const std::vector<QuestionRecord>& bank, const PrintRequest& r) {
  Scenario s;
  store_bank(s, bank);
  std::ostringstream report;
  Printed p;
  p.outcome = batch_print(r, s.dir(), report);
  p.bytes = s.printed();
  p.report = report.str();
  return p;
}

std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

}  // namespace

TEST(BatchPrint, SameBytesAsThePrintAllRunOfTheScreens) {
  struct Case {
    const char* what;
    int questions;
    std::vector<std::string> bank_names;
    PrintRequest request;
  };
  const Case cases[] = {
      {"66 lines, no copies, no answers", 40, {"MATH"}, {{"MATH"}, "QUIZ 1", 54, 0, false, 0, "", ""}},
      {"60 lines, a copy, answer sheets", 30, {"MATH"}, {{"MATH"}, "UNIT 2", 48, 1, true, 0, "", ""}},
      {"answer sheets with two copies more", 25, {"MATH"}, {{"MATH"}, "T", 54, 0, true, 2, "", ""}},
      {"two names in one test", 50, {"MATH", "HIST"},
       {{"HIST", "MATH"}, "BOTH", 54, 2, true, 1, "", ""}},
      {"two names, 60 lines, no title typed", 30, {"MATH", "HIST", "ART"},
       {{"ART", "HIST"}, "Q2", 48, 0, false, 0, "", ""}},
  };
  bool refused_somewhere = false;
  for (const Case& c : cases) {
    const std::vector<QuestionRecord> bank = mixed_bank(c.questions, c.bank_names);
    const Printed command = printed_by_command(bank, c.request);
    const std::string keys = printed_by_keys(bank, c.request);
    ASSERT_FALSE(keys.empty()) << c.what;
    EXPECT_TRUE(command.bytes == keys) << c.what << ": " << command.bytes.size() << " bytes against "
                                       << keys.size();
    EXPECT_GT(command.outcome.pages, 1) << c.what;
    refused_somewhere |= command.outcome.refused_too_long > 0;
  }
  EXPECT_TRUE(refused_somewhere) << "the banks should meet the too-long refusal";
}

TEST(BatchPrint, TooLongQuestionsAreReportedAndOpenTheNextPage) {
  std::vector<QuestionRecord> bank;
  for (int i = 0; i < 16; ++i) bank.push_back(true_false("TF " + std::to_string(i + 1)));
  bank.push_back(multiple_choice("LATE CHOICE", "", "A", "B", "C", "A"));
  PrintRequest r{{"MATH"}, "QUIZ", 54, 0, false, 0, "", ""};
  const Printed p = printed_by_command(bank, r);
  EXPECT_EQ(p.outcome.refused_too_long, 1);
  EXPECT_EQ(p.report,
            "testbank print: THIS QUESTION IS TOO LONG !! Record 17 (MATH): LATE CHOICE - page 1 "
            "ends before it; it opens page 2\n");
  const std::vector<std::string> lines = lines_of(p.bytes);
  ASSERT_EQ(lines.size(), 2u * 66);
  EXPECT_EQ(lines[66 + 7], " 1  __ LATE CHOICE" + std::string(61, ' '));
}

TEST(BatchPrint, NoNameIsEveryQuestionUpToTheFirstEmptyRecord) {
  Scenario s;
  write_bank(s, {named(true_false("ONE"), "MATH"), named(true_false("TWO"), "HIST"), std::nullopt,
                 named(true_false("AFTER"), "MATH")});
  std::ostringstream report;
  const PrintOutcome outcome = batch_print({{}, "ALL", 54, 0, false, 0, "", ""}, s.dir(), report);
  EXPECT_EQ(outcome.pages, 1);
  EXPECT_NE(s.printed().find(" 2  __ TWO"), std::string::npos);
  EXPECT_EQ(s.printed().find("AFTER"), std::string::npos);
}

// The command line: options, exit statuses and messages.
TEST(BatchPrint, CommandLineStatuses) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string in_stderr;
    bool whole = false;  // in_stderr is all of stderr
  };
  const Case cases[] = {
      {{"--name", "MATH", "--title", "QUIZ"}, 0,
       "testbank print: printed 1 page (1 test page) to PRINTER.TXT\n", true},
      {{"--name", "MATH", "--copies", "1", "--answer-copies", "1", "--printer", "b.pdf"}, 0,
       "testbank print: printed 4 pages (1 test page, 1 copy, 2 answer sheets) to b.pdf\n", true},
      {{"--name", "MATH", "--quiet"}, 0, "", true},
      {{"--name", "math"}, 1,
       "testbank print: no questions under the data base name 'math' (the bank has MATH; names are "
       "matched exactly)\n", true},
      {{"--name", "MATH", "--name", "NONE"}, 1, "no questions under the data base name 'NONE'"},
      {{"--lines", "64"}, 2, "--lines is 66 or 60"},
      {{"--title", "ELEVEN CHAR"}, 2, "longer than 10"},
      {{"--copies", "x"}, 2, "--copies takes a whole number"},
      {{"--paper", "a3"}, 2, "--paper is a4 or letter"},
      {{"MATH"}, 2, "options only"},
      {{"--printer", "|"}, 2, "testbank print: "},
      {{"--printer", "/dev/no-such-printer"}, 1,
       "testbank print: Device unavailable in printer_line\n"
       "testbank print: cannot open /dev/no-such-printer: No such file or directory\n"},
      {{"--printer", "|testbank-no-such-spooler"}, 1,
       "testbank print: cannot start the spooler 'testbank-no-such-spooler': No such file or directory\n"},
      {{"--printer", "pdf:/nonexistent/dir/x.pdf"}, 1,
       "testbank print: Device unavailable in close_printer\n"
       "testbank print: cannot write /nonexistent/dir/x.pdf: No such file or directory\n"},
      {{"--printer", "|sh -c 'cat >/dev/null; exit 3'"}, 1,
       "testbank print: the spooler 'sh' exited with status 3\n"},
      {{"--name", "LONG", "--title", "Q"}, 3, "THIS QUESTION IS TOO LONG !!"},
  };
  Scenario s;
  std::vector<QuestionRecord> bank = {true_false("ONE")};
  for (int i = 0; i < 16; ++i) bank.push_back(named(true_false("TF"), "LONG"));
  bank.push_back(named(multiple_choice("LATE", "", "A", "B", "C", "A"), "LONG"));
  store_bank(s, bank);
  for (const Case& c : cases) {
    std::vector<std::string> words = {"testbank", "-C", s.dir().string(), "print"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    int argc = static_cast<int>(argv.size());
    char** args = argv.data();
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    ::testing::internal::CaptureStderr();
    ProgramOptions options;
    std::optional<int> status = run_command_line(argc, args, "usage", options);
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(::chdir(cwd), 0);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, c.status) << c.args.front() << ": " << err;
    if (c.whole)
      EXPECT_EQ(err, c.in_stderr);
    else
      EXPECT_NE(err.find(c.in_stderr), std::string::npos) << err;
  }
}

// A PDF destination gets one PDF page for every printed page: the pages,
// their copies and the answer sheets, on the paper asked for.
TEST(BatchPrint, OnePdfPagePerPrintedPage) {
  const std::vector<QuestionRecord> bank = mixed_bank(40, {"MATH", "HIST"});
  PrintRequest r{{"MATH", "HIST"}, "PDF", 48, 1, true, 1, "", ""};
  const Printed text = printed_by_command(bank, r);
  int sheets = 0;
  for (const std::string& line : lines_of(text.bytes))
    sheets += line.find("QUESTIONS  -  PAGE #") != std::string::npos ||
              line.find("ANSWERS FOR PAGE #") != std::string::npos;
  ASSERT_EQ(sheets, text.outcome.pages * 4);

  Scenario s;
  store_bank(s, bank);
  r.printer = "pdf:" + (s.dir() / "test.pdf").string();
  r.paper = "letter";
  std::ostringstream report;
  batch_print(r, s.dir(), report);
  const std::string info = run("pdfinfo '" + (s.dir() / "test.pdf").string() + "'");
  const size_t pages_at = info.find("Pages:");
  ASSERT_NE(pages_at, std::string::npos) << info;
  EXPECT_EQ(std::stoi(info.substr(pages_at + 6)), sheets) << info;
  EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;
}

// Damaged banks read alike by the print command and by print all on the
// screens: a cut last record (its missing bytes code 0), an empty record in
// the middle, records of other names between.
TEST(BatchPrint, DamagedBanksPrintAsOnTheScreens) {
  auto bytes_of = [](const std::vector<std::optional<QuestionRecord>>& records) {
    std::string out;
    for (const auto& r : records) {
      const RecordBytes b = r ? encode_record(*r) : RecordBytes{};
      out.append(b.data(), b.size());
    }
    return out;
  };
  const QuestionRecord one = true_false("ONE", "LINE TWO");
  const QuestionRecord two = multiple_choice("TWO", "", "A", "B", "C", "B");
  const QuestionRecord other = named(true_false("OTHER"), "HIST");
  struct Case {
    const char* what;
    std::string bank;
  };
  const std::string whole = bytes_of({one, two});
  const Case cases[] = {
      {"a cut last record", whole.substr(0, whole.size() - 120)},
      {"an empty record in the middle", bytes_of({one, std::nullopt, two})},
      {"a record of another name between", bytes_of({one, other, two})},
  };
  const PrintRequest r{{"MATH"}, "T", 54, 0, true, 0, "", ""};
  for (const Case& c : cases) {
    Scenario keys;
    keys.write_file("TESTS.REC", c.bank);
    keys.from_menu().type("2").line(keys_for("MATH")).type(keys_for("Y")).line(keys_for("T"));
    keys.type(keys_for("A")).type("1").type("#").type(page_end_keys(r)).after(30).press("\r");
    keys.run();
    Scenario command;
    command.write_file("TESTS.REC", c.bank);
    std::ostringstream report;
    batch_print(r, command.dir(), report);
    ASSERT_FALSE(keys.printed().empty()) << c.what;
    EXPECT_EQ(golden_form(command.printed()), golden_form(keys.printed())) << c.what;
  }
}

namespace {

// The bank changes while the test prints: the spooler, before it reads a
// byte, gives record 1,500 another name (dd in place, as another program
// might). The printing, held up by the spooler's full pipe long before it
// reads that record, finds it no longer of the test's name and fails; it
// does not print the other name's question, nor a test without it.
TEST(BatchPrint, ARecordRenamedWhileTheTestPrintsFailsThePrinting) {
  Scenario s;
  store_bank(s, std::vector<QuestionRecord>(2000, true_false("A QUESTION OF MATH")));
  const std::string bank = (s.dir() / "TESTS.REC").string();
  PrintRequest r{{"MATH"}, "T", 54, 0, false, 0, "", ""};
  r.printer = "|sh -c 'printf HIST______ | dd of=\"$0\" bs=1 seek=" + std::to_string(1499 * kRecordSize) +
              " conv=notrunc 2>/dev/null; cat >/dev/null' " + bank;
  std::ostringstream report;
  std::string failure;
  try {
    batch_print(r, s.dir(), report);
  } catch (const RuntimeFailure& f) {
    failure = f.report();
  }
  EXPECT_EQ(failure, "Changed by another program in TESTS.REC");
}

}  // namespace
