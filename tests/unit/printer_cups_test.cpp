// CUPS queues, against a private cupsd that the test starts: the job is the
// PDF of the printed pages (or, raw, the printed bytes), named with the test
// title; the faults name their cause, and the job sent again after one is
// printed once.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "printer/paper_size.h"
#include "printer/paged/pdf_render.h"
#include "printer/ports.h"
#include "printer/printer_channel.h"
#include "support/private_cups.h"

using namespace testbank;
using testbank::test::PrivateCups;

namespace {

// A test with two pages and an answer sheet, as the channel sends them.
void print_test(PrinterChannel& printer) {
  printer.set_job_title("Gr\x81\xE1" "e 4B");
  for (int page = 1; page <= 3; ++page) {
    for (int line = 0; line < 63; ++line)
      printer.printer_line({line == 3 ? " " + std::to_string(page) + " .  \xC9\xCD\xBB caf\x82" : ""});
    printer.printer_line({"                   QUESTIONS  -  PAGE # ", double(page), "OF TEST - 4B"});
    printer.printer_line();
    printer.printer_line();
    printer.end_page();
  }
}

// The report of the failure that the job's close ends in, as the print
// command shows it ("" when none).
std::string failure_of(PrinterChannel& printer) {
  try {
    printer.close();
  } catch (const RuntimeFailure& f) {
    return f.report();
  }
  return "";
}

// The PDF without its creation date, the one part that differs from run to run.
std::string undated(const std::string& pdf) {
  return std::regex_replace(pdf, std::regex(R"(/CreationDate \(D:[^)]*\))"), "");
}

// The pages the channel sent, as a PDF made here.
std::string expected_pdf(const PaperSize& paper) {
  struct Collect : PrinterPort {
    void open() override {}
    void write(std::string_view b) override { pages.add(b); }
    void end_page() override { pages.end_page(); }
    void close() override {}
    PageCollector pages;
  };
  auto port = std::make_unique<Collect>();
  Collect& collect = *port;
  PrinterChannel printer(std::move(port));
  print_test(printer);
  return render_pdf(collect.pages.pages(), paper, "Gr\x81\xE1" "e 4B");
}

class Cups : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!cups_.failure().empty()) GTEST_SKIP() << "no private CUPS server: " << cups_.failure();
    ASSERT_TRUE(cups_.add_queue("office", default_queue_));
  }
  PrivateCups cups_;
  bool default_queue_ = true;
};

class CupsWithoutDefault : public Cups {
 protected:
  CupsWithoutDefault() { default_queue_ = false; }
};

TEST_F(CupsWithoutDefault, TheDefaultQueueIsAFaultUntilOneIsSet) {
  PrinterChannel printer(make_printer_port("cups:", ".", "a4"));
  print_test(printer);
  EXPECT_EQ(failure_of(printer), "Device unavailable: no default CUPS queue in close_printer");
  ASSERT_TRUE(cups_.command("lpadmin -d office"));
  EXPECT_EQ(failure_of(printer), "");
  EXPECT_EQ(cups_.jobs(1).size(), 1u);
}

TEST_F(Cups, AJobIsThePdfOfItsPagesNamedWithTheTestTitle) {
  for (const char* destination : {"cups:office", "cups:"}) {
    PrinterChannel printer(make_printer_port(destination, ".", "letter"));
    print_test(printer);
    printer.close();
  }
  std::vector<std::string> jobs = cups_.jobs(2);
  ASSERT_EQ(jobs.size(), 2u);
  std::string expected = undated(expected_pdf(paper_letter()));
  EXPECT_EQ(undated(jobs[0]), expected);
  EXPECT_EQ(undated(jobs[1]), expected) << "the default queue";
  EXPECT_EQ(cups_.job_titles("office"), (std::vector<std::string>{"Grüße 4B", "Grüße 4B"}));
}

TEST_F(Cups, ARawJobIsTheBytesAsPrinted) {
  std::string bytes;
  {
    struct Keep : PrinterPort {
      explicit Keep(std::string& b) : bytes(b) {}
      void open() override {}
      void write(std::string_view b) override { bytes.append(b); }
      void close() override {}
      std::string& bytes;
    };
    PrinterChannel text(std::make_unique<Keep>(bytes));
    print_test(text);
  }
  PrinterChannel printer(make_printer_port("cups:office?raw"));
  print_test(printer);
  printer.close();
  std::vector<std::string> jobs = cups_.jobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0], bytes);
  std::size_t lines = 0;
  for (std::size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, 3u * 66);
}

// Each fault names its cause and loses nothing: once the queue is back, the
// close done again prints the job, once.
TEST_F(Cups, AFaultNamesItsCauseAndTheJobSentAgainPrintsOnce) {
  struct Case {
    const char* what;
    std::string destination;
    std::function<void()> break_it, mend_it;
    std::string message;
  } cases[] = {
      {"no server", "cups:office", [&] { cups_.stop(); }, [&] { ASSERT_TRUE(cups_.start()); },
       "Device unavailable: no CUPS server at "},
      {"a queue that rejects jobs", "cups:office", [&] { cups_.command("cupsreject office"); },
       [&] { cups_.command("cupsaccept office"); }, "Device unavailable: CUPS queue office rejects jobs"},
      {"an unknown queue", "cups:annex", [] {}, [&] { ASSERT_TRUE(cups_.add_queue("annex")); },
       "Device unavailable: no CUPS queue annex"},
      // The server takes the job but not its document: the job fails and is
      // cancelled, so nothing of it is printed.
      {"a job that fails", "cups:office", [&] { ASSERT_TRUE(cups_.restart_with("MaxRequestSize 2k\n")); },
       [&] { ASSERT_TRUE(cups_.restart_with("")); }, "Device fault: the CUPS job failed: "},
  };
  std::size_t printed = 0;
  for (const Case& c : cases) {
    PrinterChannel printer(make_printer_port(c.destination, ".", "a4"));
    print_test(printer);
    c.break_it();
    std::string failure = failure_of(printer);
    EXPECT_EQ(failure.substr(0, c.message.size()), c.message) << c.what << ": " << failure;
    EXPECT_TRUE(failure.ends_with(" in close_printer")) << c.what << ": " << failure;
    c.mend_it();
    EXPECT_EQ(failure_of(printer), "") << c.what;
    std::vector<std::string> jobs = cups_.jobs(printed + 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    jobs = cups_.jobs_now();
    ASSERT_EQ(jobs.size(), printed + 1) << c.what;
    EXPECT_EQ(undated(jobs.back()), undated(expected_pdf(paper_a4()))) << c.what;
    ++printed;
  }
}

// A server stopped at any step of a job (and again while the job that
// failed is checked or cancelled): each hand-over it stalls is a "Device
// timeout" within the printer time-out, and once it goes on the job done
// again is printed once, with no job left unfinished on the queue.
TEST_F(Cups, AServerStoppedAtAnyStepTimesOutAndTheJobSentAgainPrintsOnce) {
  using S = CupsStep;
  struct Case {
    const char* what;
    std::vector<CupsStep> stops;  // where the server is stopped, one hand-over each
  } cases[] = {
      {"looking up the queue", {S::find_queue}},
      {"creating the job", {S::create_job}},
      {"sending the document", {S::send_document}},
      {"answering the document", {S::await_answer}},
      {"answering the document, then checking the job", {S::await_answer, S::check_job}},
      {"sending the document, then cancelling the job", {S::send_document, S::cancel_job}},
  };
  std::size_t printed = 0;
  for (const Case& c : cases) {
    std::size_t next = 0;
    auto port = make_cups_port("office", false, paper_a4(), [&](CupsStep s) {
      if (next < c.stops.size() && s == c.stops[next]) {
        cups_.pause();
        ++next;
      }
    });
    port->set_timeout(std::chrono::milliseconds(500));
    PrinterChannel printer(std::move(port));
    print_test(printer);
    std::size_t faults = 0;
    for (std::string failure; !(failure = failure_of(printer)).empty() && faults <= c.stops.size(); ++faults) {
      EXPECT_EQ(failure.substr(0, 14), "Device timeout") << c.what << ": " << failure;
      cups_.resume();
    }
    cups_.resume();
    EXPECT_EQ(faults, c.stops.size()) << c.what;
    cups_.jobs(printed + 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<std::string> jobs = cups_.jobs_now();
    ASSERT_EQ(jobs.size(), printed + 1) << c.what;
    EXPECT_EQ(undated(jobs.back()), undated(expected_pdf(paper_a4()))) << c.what;
    EXPECT_EQ(cups_.unfinished_jobs("office"), 0u) << c.what;
    ++printed;
  }
}

}  // namespace
