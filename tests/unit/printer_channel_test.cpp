// The printer channel: items, the 80-column rule, CR LF line ends, and the
// column after a fault part-way through a line.
#include <gtest/gtest.h>

#include "printer/printer_channel.h"

using namespace testbank;

namespace {

struct Paper {
  std::string bytes;
  long fail_from = -1;  // index of the first byte not taken, once
  int opens = 0, closes = 0;
};

class PaperPort : public PrinterPort {
 public:
  explicit PaperPort(Paper& paper) : paper_(paper) {}
  void open() override { ++paper_.opens; }
  void write(std::string_view bytes) override {
    long at = static_cast<long>(paper_.bytes.size());
    if (paper_.fail_from >= 0 && paper_.fail_from < at + static_cast<long>(bytes.size())) {
      std::size_t taken = static_cast<std::size_t>(paper_.fail_from - at);
      paper_.bytes.append(bytes.substr(0, taken));
      paper_.fail_from = -1;
      throw PrinterFault("Device timeout", taken);
    }
    paper_.bytes.append(bytes);
  }
  void close() override { ++paper_.closes; }
  void end_page() override { paper_.bytes += "<page end>"; }

 private:
  Paper& paper_;
};

const std::string kCrLf = "\r\n";

}  // namespace

TEST(PrinterChannel, LinesOfItemsWithTheWidthRule) {
  struct Case {
    const char* what;
    std::vector<PrintItem> items;
    std::string bytes;
  };
  const std::string t72(72, 't');
  const Case cases[] = {
      {"number 12, marker, 72 characters: 79 in all", {12.0, std::string("__ "), t72},
       " 12 __ " + t72 + kCrLf},
      {"number 100: 80 characters, ended twice", {100.0, std::string("__ "), t72},
       " 100 __ " + t72 + kCrLf + kCrLf},
      {"no items", {}, kCrLf},
      {"only empty texts", {std::string(), std::string()}, kCrLf},
      {"an item that does not fit starts a new line",
       {std::string(50, 'a'), std::string(40, 'b')},
       std::string(50, 'a') + kCrLf + std::string(40, 'b') + kCrLf},
      {"an item longer than the line is broken after 80", {std::string(100, 'x')},
       std::string(80, 'x') + kCrLf + std::string(20, 'x') + kCrLf},
      {"control characters take no column", {std::string("\t") + std::string(80, 'c')},
       "\t" + std::string(80, 'c') + kCrLf + kCrLf},
      {"a negative number", {-3.0, std::string("X")}, "-3 X" + kCrLf},
  };
  for (const Case& c : cases) {
    Paper paper;
    PrinterChannel channel(std::make_unique<PaperPort>(paper));
    channel.printer_line(c.items);
    EXPECT_EQ(paper.bytes, c.bytes) << c.what;
    EXPECT_EQ(channel.column(), 0);
  }
}

TEST(PrinterChannel, FaultLeavesTheColumnWherePaperStands) {
  Paper paper;
  paper.fail_from = 30;
  PrinterChannel channel(std::make_unique<PaperPort>(paper));
  const std::vector<PrintItem> line{std::string(40, 'a'), std::string(30, 'b')};
  EXPECT_THROW(channel.printer_line(line), PrinterFault);
  EXPECT_EQ(channel.column(), 30);
  // The whole line again, on the same paper line: the first item still
  // fits after the 30 characters there, the second no longer does.
  channel.printer_line(line);
  EXPECT_EQ(paper.bytes, std::string(70, 'a') + kCrLf + std::string(30, 'b') + kCrLf);
}

TEST(PrinterChannel, OpensOnFirstUseAndAgainAfterClose) {
  Paper paper;
  PrinterChannel channel(std::make_unique<PaperPort>(paper));
  channel.close();
  EXPECT_EQ(paper.closes, 0) << "a printer never opened is not closed";
  channel.printer_line();
  channel.printer_line();
  EXPECT_EQ(paper.opens, 1);
  channel.close();
  channel.printer_line();
  EXPECT_EQ(paper.opens, 2);
  EXPECT_EQ(paper.closes, 1);
}

TEST(PrinterChannel, PageEndReachesTheOpenPortBetweenLines) {
  Paper paper;
  PrinterChannel channel(std::make_unique<PaperPort>(paper));
  channel.end_page();
  EXPECT_EQ(paper.bytes, "") << "no page is open before the first line";
  channel.printer_line({std::string("a")});
  channel.end_page();
  channel.printer_line({std::string("b")});
  EXPECT_EQ(paper.bytes, "a" + kCrLf + "<page end>b" + kCrLf);
}

namespace {

// A port whose jobs are whole or nothing: what a job took is kept in
// `open_job` and moves to `printed` only at a close that succeeds. Faults are
// scripted by the event they hit: "write" (the nth write of the run, from
// 1), "page" or "close".
struct Jobs {
  std::vector<std::string> printed;
  std::string open_job;
  int opens = 0, abandons = 0, writes = 0;
  int fail_write = 0;
  int fail_pages = 0, fail_closes = 0;
};

class WholeJobPort : public PrinterPort {
 public:
  explicit WholeJobPort(Jobs& jobs) : jobs_(jobs) {}
  bool whole_jobs() const override { return true; }
  void open() override {
    ++jobs_.opens;
    jobs_.open_job.clear();
  }
  void write(std::string_view bytes) override {
    if (++jobs_.writes == jobs_.fail_write) {
      jobs_.open_job.append(bytes.substr(0, 1));  // a byte taken, then the fault
      throw PrinterFault("Device fault", 1);
    }
    jobs_.open_job.append(bytes);
  }
  void end_page() override {
    if (jobs_.fail_pages > 0 && jobs_.fail_pages--) throw RuntimeFailure("Device fault", "end_page");
    jobs_.open_job += "<page end>";
  }
  void close() override {
    if (jobs_.fail_closes > 0 && jobs_.fail_closes--) {
      jobs_.open_job.clear();
      throw RuntimeFailure("Device fault", "close_printer");
    }
    jobs_.printed.push_back(jobs_.open_job);
    jobs_.open_job.clear();
  }
  void abandon() override {
    ++jobs_.abandons;
    jobs_.open_job.clear();
  }

 private:
  Jobs& jobs_;
};

// Runs `step` the way the recovery does: again until it succeeds.
template <class Step>
int retried(Step step) {
  for (int faults = 0;; ++faults) {
    try {
      step();
      return faults;
    } catch (const RuntimeFailure&) {
    }
  }
}

}  // namespace

// A whole-job port after a fault anywhere in a job (a line, a page end, the
// close): the job is dropped, and the step done again sends the whole job
// from its first byte, page ends included, in a new job. Nothing is printed
// twice and nothing is lost.
TEST(PrinterChannel, WholeJobPortSendsAFailedJobAgainWholeInANewJob) {
  const std::string whole = "a" + kCrLf + "b" + kCrLf + "<page end>" + "c" + kCrLf;
  struct Case {
    const char* what;
    int fail_write, fail_pages, fail_closes;
    int opens;
  };
  for (Case c : {Case{"no fault", 0, 0, 0, 1}, Case{"fault at the first line", 1, 0, 0, 2},
                 Case{"fault at a later line", 3, 0, 0, 2}, Case{"fault at the page end", 0, 1, 0, 2},
                 Case{"fault at the close", 0, 0, 1, 2}, Case{"the close fails twice", 0, 0, 2, 3}}) {
    Jobs jobs;
    jobs.fail_write = c.fail_write;
    jobs.fail_pages = c.fail_pages;
    jobs.fail_closes = c.fail_closes;
    PrinterChannel channel(std::make_unique<WholeJobPort>(jobs));
    retried([&] { channel.printer_line({std::string("a")}); });
    retried([&] { channel.printer_line({std::string("b")}); });
    retried([&] { channel.end_page(); });
    retried([&] { channel.printer_line({std::string("c")}); });
    EXPECT_EQ(channel.column(), 0) << c.what;
    int faults = retried([&] { channel.close(); });
    EXPECT_EQ(faults, c.fail_closes) << c.what;
    EXPECT_EQ(jobs.printed, std::vector<std::string>{whole}) << c.what;
    EXPECT_EQ(jobs.opens, c.opens) << c.what;
    // The next job starts empty.
    channel.printer_line({std::string("d")});
    channel.close();
    EXPECT_EQ(jobs.printed.back(), "d" + kCrLf) << c.what;
  }
}

// At the end of the program on a failure a job with no fault is handed
// over, and one that failed is dropped, not sent again.
TEST(PrinterChannel, ReleaseHandsOverAWholeJobAndDropsAFailedOne) {
  Jobs jobs;
  {
    PrinterChannel channel(std::make_unique<WholeJobPort>(jobs));
    channel.printer_line({std::string("kept")});
  }
  EXPECT_EQ(jobs.printed, std::vector<std::string>{"kept" + kCrLf});
  jobs.fail_write = jobs.writes + 2;
  {
    PrinterChannel channel(std::make_unique<WholeJobPort>(jobs));
    channel.printer_line({std::string("lost")});
    EXPECT_THROW(channel.printer_line({std::string("failed")}), PrinterFault);
    channel.release();
  }
  EXPECT_EQ(jobs.printed.size(), 1u) << "the failed job is not printed";
  EXPECT_EQ(jobs.opens, 2) << "nor sent again";
}
