// Printer fault recovery: the failed line done again after a key, while
// recovery is in force; before that a fault ends the program.
#include <gtest/gtest.h>

#include "console/keys.h"
#include "print_fixture.h"
#include "session/steps.h"

using namespace testbank;
using namespace testbank::testing;

namespace {

const std::string kHeader = "                           TRUE AND FALSE QUESTIONS !";

}  // namespace

TEST(PrinterFault, FailedLineIsSentAgainAfterAKeyFromWherePaperStands) {
  struct Case {
    long fail_at;  // byte of the run that the printer does not take
    std::vector<std::string> first_lines;
  };
  const std::string line1 = "ONE" + std::string(69, ' ');
  const Case cases[] = {
      // 30 characters of the header reached the paper: the header, 53
      // characters, no longer fits after them and starts a line of its own.
      {6 + 31, {"", "", "", kHeader.substr(0, 30), kHeader, ""}},
      // " 1" reached the paper: the number again and the marker fit after
      // it, line 1 does not.
      {6 + 55 + 2 + 80 + 2 + 3, {"", "", "", kHeader, "", "DATA: CHAPTER 1" + std::string(63, ' '), "",
                                 " 1 1  __ ", line1}},
  };
  for (const Case& c : cases) {
    auto log = std::make_shared<PortLog>();
    log->fail_at = c.fail_at;
    log->failures = 1;
    Scenario s(recording_port(log));
    start_test(s);
    s.press(" ");
    EXPECT_EQ(print(s, true_false("ONE")), Next{Op::display_commands});
    EXPECT_EQ(slice(lines_of(log->bytes), 0, c.first_lines.size()), c.first_lines);
    EXPECT_EQ(s.state().page.question_sheet.line_count, 9) << "the line is counted once";
    EXPECT_EQ(s.bells(), 1);
    EXPECT_TRUE(showed_in_colour(s, 1, 1, " CHECK PRINTER ", 31, 4));
    EXPECT_EQ(s.text(1, 1, 16), std::string(16, ' '));
    EXPECT_EQ(s.fg(1, 16), 14);
    EXPECT_EQ(s.bg(1, 16), 0);
    EXPECT_EQ(s.screen().fg(), 14) << "the colours stay yellow on black";
    EXPECT_EQ(s.screen().cursor_row(), 2);
    EXPECT_EQ(s.screen().cursor_col(), 1);
  }
}

// A destination that never works: the message comes back after every key,
// Ctrl+C included, and Esc ends the program with the failure report. What
// was printed stays printed and TESTS.REC is not touched.
TEST(PrinterFault, PersistentFaultAsksAfterEveryKeyUntilEscEndsTheProgram) {
  auto log = std::make_shared<PortLog>();
  log->fail_at = 1;
  log->failures = 1000;
  log->message = "Out of paper";
  Scenario s(recording_port(log));
  store_bank(s, {true_false("ONE")});
  std::string bank = s.file("TESTS.REC");
  start_test(s);
  s.state().question = true_false("ONE");
  s.press(" ").press("\x03").press("N").press(key::esc);
  RunResult r = s.run({Op::print_question});
  ASSERT_TRUE(r.failure);
  EXPECT_EQ(*r.failure, "Out of paper in printer_line");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(s.bells(), 4) << "the message after each of the four faults";
  EXPECT_EQ(s.file("TESTS.REC"), bank);
}

// A spooler job that fails when it is handed over (at the main menu or at
// exit) gets the recovery like a failed line: after a key the whole job goes
// again in a new job, and the menu or the exit follows.
TEST(PrinterFault, JobFailingAtItsCloseIsSentAgainWholeAfterAKey) {
  for (Op op : {Op::show_main_menu, Op::exit_program}) {
    auto log = std::make_shared<PortLog>();
    log->whole_jobs = true;
    log->close_failures = 2;
    log->message = "Device fault";
    Scenario s(recording_port(log));
    start_test(s);
    print(s, true_false("ONE"));
    std::string job = log->job;
    ASSERT_FALSE(job.empty());
    s.press(" ").press(" ").press("Q");
    RunResult r = s.run({op});
    EXPECT_FALSE(r.failure) << r.failure.value_or("");
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.bells(), 2);
    EXPECT_TRUE(showed_in_colour(s, 1, 1, " CHECK PRINTER ", 31, 4));
    EXPECT_EQ(log->jobs, std::vector<std::string>{job}) << "the job printed whole, once";
    EXPECT_EQ(log->opens, 3);
  }
}

// Ctrl+C in a line ends the program as a break, and the printer's job is
// handed over first: a job that fails there gets the recovery too, instead
// of being lost with a report.
TEST(PrinterFault, JobFailingAtTheCloseOfABreakIsSentAgainWholeAfterAKey) {
  auto log = std::make_shared<PortLog>();
  log->whole_jobs = true;
  log->close_failures = 1;
  log->message = "Device fault";
  Scenario s(recording_port(log));
  start_test(s);
  print(s, true_false("ONE"));
  std::string job = log->job;
  s.press(key::ctrl_c).press(" ");
  RunResult r = s.run({Op::start_retrieval});
  EXPECT_FALSE(r.failure) << r.failure.value_or("");
  EXPECT_EQ(r.status, 130);
  EXPECT_TRUE(showed_in_colour(s, 1, 1, " CHECK PRINTER ", 31, 4));
  EXPECT_EQ(log->jobs, std::vector<std::string>{job}) << "the job printed whole, once";
}

// Esc at the recovery of a failed close ends the program with the report;
// the failed job is dropped, not handed over in part.
TEST(PrinterFault, EscAtAFailedCloseEndsTheProgramWithTheJobDropped) {
  auto log = std::make_shared<PortLog>();
  log->whole_jobs = true;
  log->close_failures = 1;
  log->message = "Device fault";
  {
    Scenario s(recording_port(log));
    start_test(s);
    print(s, true_false("ONE"));
    s.press(key::esc);
    RunResult r = s.run({Op::exit_program});
    ASSERT_TRUE(r.failure);
    EXPECT_EQ(*r.failure, "Device fault in close_printer");
  }
  EXPECT_TRUE(log->jobs.empty());
  EXPECT_EQ(log->opens, 1) << "not sent again after Esc";
}

TEST(PrinterFault, FaultOnTheFirstCopyLineIsRecoveredLikeAnyOther) {
  Scenario plain;
  start_test(plain);
  print(plain, true_false("ONE"));
  plain.type("NN");
  number_page(plain);
  auto log = std::make_shared<PortLog>();
  log->fail_at = static_cast<long>(plain.printed().size()) + 1;  // the copy's first byte
  log->failures = 1;
  Scenario s(recording_port(log));
  start_test(s);
  print(s, true_false("ONE"));
  s.type("Y").press(" ").type("NN");
  number_page(s);
  std::vector<std::string> lines = lines_of(log->bytes);
  ASSERT_EQ(lines.size(), 2u * 66);
  EXPECT_EQ(slice(lines, 0, 66), slice(lines, 66, 66));
}

TEST(PrinterFault, NumberingBeforeAnyQuestionWasPrintedEndsTheProgramOnAFault) {
  auto log = std::make_shared<PortLog>();
  log->fail_at = 11;
  log->failures = 1;
  Scenario s(recording_port(log));
  start_test(s);
  set_mode(s.state(), Mode::number_page);
  RunResult r = s.run({Op::end_page});
  ASSERT_TRUE(r.failure);
  EXPECT_EQ(*r.failure, "Device timeout in printer_line");
  EXPECT_EQ(s.bells(), 0);
  EXPECT_FALSE(s.showed(1, 1, " CHECK PRINTER "));
  EXPECT_EQ(log->bytes, "\r\n\r\n\r\n\r\n\r\n") << "what reached the printer stays there";
}

TEST(PrinterFault, OtherFailureWhileInForceIsRetriedAndEscEndsIt) {
  Scenario s;
  s.state().printer_recovery_in_force = true;
  s.press(" ").press(key::esc);
  try {
    show_image(s.app(), "NOSUCH.000");
    ADD_FAILURE() << "the missing image cannot be loaded";
  } catch (const RuntimeFailure& f) {
    EXPECT_EQ(f.report(), "File not found in show_screen_image NOSUCH.000");
  }
  EXPECT_EQ(s.bells(), 2) << "the message after the first failure and after the retry";
}

TEST(PrinterFault, MainMenuTakesRecoveryAway) {
  Scenario s;
  start_test(s);
  print(s, true_false("ONE"));
  ASSERT_TRUE(s.state().printer_recovery_in_force);
  s.app().images = ImageLibrary(s.dir());  // no menu image to be found
  RunResult r = s.run({Op::show_main_menu});
  EXPECT_FALSE(s.state().printer_recovery_in_force);
  ASSERT_TRUE(r.failure) << "a missing menu image ends the program";
  EXPECT_EQ(*r.failure, "File not found in show_screen_image KORVAST.MEN");
}

// The report after Esc names the destination and the system's reason on
// the line after the report's own words.
TEST(PrinterFault, ReportAfterEscNamesTheDestinationAndTheCause) {
  struct Case {
    std::string destination;
    std::string cause;
  };
  const Case cases[] = {
      {"|testbank-no-such-spooler",
       "cannot start the spooler 'testbank-no-such-spooler': No such file or directory"},
      {"/nonexistent/dir/y.txt", "cannot open /nonexistent/dir/y.txt: No such file or directory"},
  };
  for (const Case& c : cases) {
    Scenario s(make_printer_port(c.destination, ".", ""));
    start_test(s);
    s.state().question = true_false("ONE");
    s.press(key::esc);
    RunResult r = s.run({Op::print_question});
    ASSERT_TRUE(r.failure) << c.destination;
    EXPECT_EQ(*r.failure, "Device unavailable in printer_line");
    EXPECT_TRUE(s.showed(1, 1, " CHECK PRINTER ")) << "the message stays as it was";
    int row = 1;
    while (row < 25 && s.row(row).rfind("Device unavailable in printer_line", 0) != 0) ++row;
    ASSERT_LT(row, 25) << c.destination;
    EXPECT_EQ(s.row(row + 1).substr(0, c.cause.size()), c.cause) << c.destination;
  }
}
