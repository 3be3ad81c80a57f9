/*
 * Builds question records, drives the print operations on a Scenario and takes the printed bytes
 * apart for checking. A test calls start_test first, then print or print_all, then number_page to
 * end the page; the output is then compared by lines or with a golden file. A recording port
 * shares a PortLog with the test, which sets the faults in it beforehand and reads the results
 * from it afterwards.
 */
#include "print_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/dispatcher.h"
#include "support/files.h"

namespace testbank::testing {

using testbank::test::read_file;

namespace {

QuestionRecord base(const std::string& kind, const std::string& data, const std::string& line1,
                    const std::string& line2) {
  QuestionRecord q;
  // Fields count from 1. Filling each to its layout width first leaves those a question kind does
  // not use as blanks, not as empty strings.
  for (int n = 1; n <= kFieldCount; ++n) q.field(n) = fit_width("", kFieldLayout[n].width);
  q.database_name = fit_width("MATH", 10);
  q.question_type = kind;
  q.data_line = fit_width(data, 72);
  q.line1 = fit_width(line1, 72);
  q.line2 = fit_width(line2, 72);
  return q;
}

// Printer port that writes into the shared log and fails on request. In the log, bytes gathers
// what was taken over the whole run, while job holds the current job only and is emptied by open,
// abandon and close.
class RecordingPort : public PrinterPort {
 public:
  explicit RecordingPort(std::shared_ptr<PortLog> log) : log_(std::move(log)) {}
  bool whole_jobs() const override { return log_->whole_jobs; }
  void open() override {
    ++log_->opens;
    log_->job.clear();
  }
  void abandon() override { log_->job.clear(); }
  void write(std::string_view bytes) override {
    PortLog& l = *log_;
    l.job.append(bytes);
    long sent = static_cast<long>(l.bytes.size());
    // fail_at counts bytes of the run from 1, and the write that would reach that byte fails. With
    // fail_at 37, 6 bytes sent and a write of 55, 61 >= 37 holds and 37 - 1 - 6 = 30 bytes are
    // taken. While failures remain, the next non-empty write fails at the same place with 0 taken.
    if (l.failures > 0 && l.fail_at >= 1 && sent + static_cast<long>(bytes.size()) >= l.fail_at) {
      std::size_t taken = static_cast<std::size_t>(std::max(0L, l.fail_at - 1 - sent));
      l.bytes.append(bytes.substr(0, taken));
      --l.failures;
      // The fault carries the number of bytes taken, so the catcher can know where on the line the
      // paper stands.
      throw PrinterFault(l.message, taken);
    }
    l.bytes.append(bytes);
  }
  void close() override {
    ++log_->closes;
    // Close failures count only for whole jobs. The failed job is cleared and never reaches jobs,
    // so a retry has to write all of it again.
    if (log_->whole_jobs && log_->close_failures > 0) {
      --log_->close_failures;
      log_->job.clear();
      throw RuntimeFailure(log_->message, "close_printer");
    }
    if (log_->whole_jobs) log_->jobs.push_back(log_->job);
    log_->job.clear();
  }
  void end_page() override { log_->page_ends.push_back(log_->bytes.size()); }

 private:
  std::shared_ptr<PortLog> log_;
};

}  // namespace

QuestionRecord true_false(const std::string& line1, const std::string& line2,
                          const std::string& answer, const std::string& data) {
  QuestionRecord q = base("1", data, line1, line2);
  q.answer = fit_width(answer, 4);
  return q;
}

QuestionRecord multiple_choice(const std::string& line1, const std::string& line2,
                               const std::string& a, const std::string& b, const std::string& c,
                               const std::string& answer, const std::string& data) {
  QuestionRecord q = base("2", data, line1, line2);
  q.choice_a = fit_width(a, 20);
  q.choice_b = fit_width(b, 20);
  q.choice_c = fit_width(c, 20);
  q.answer = fit_width(answer, 4);
  return q;
}

QuestionRecord fill_in(const std::string& line1, const std::string& line2, const std::string& b1,
                       const std::string& b2, const std::string& b3, const std::string& data) {
  QuestionRecord q = base("3", data, line1, line2);
  q.blank1 = fit_width(b1, 20);
  q.blank2 = fit_width(b2, 20);
  q.blank3 = fit_width(b3, 20);
  return q;
}

void start_test(Scenario& s, int page_length, const std::string& title) {
  s.state().test.page_length = page_length;
  s.state().test.test_title = title;
  set_mode(s.state(), Mode::print_shown);
}

Next print(Scenario& s, const QuestionRecord& q) {
  // The operation is given no record, so the question goes in through the state and replaces the
  // current one. A test that wants another question on the screen sets it after printing.
  s.state().question = q;
  return run_op(s.app(), {Op::print_question});
}

// Ends the page with its prompts, so the answers must be queued before the call. A Leave thrown by
// a quit or menu key passes through to the caller.
Next number_page(Scenario& s) {
  set_mode(s.state(), Mode::number_page);
  return run_op(s.app(), {Op::end_page});
}

int print_all(Scenario& s, const std::vector<QuestionRecord>& records) {
  SessionState& st = s.state();
  set_mode(st, Mode::print_all);
  st.retrieval.record_number = 1;
  int prints = 0;
  // The loop does not move record_number itself: the print operation does, and a number outside 1
  // to the record count ends the scan. A question refused at a page end can come round again, and
  // prints counts each call.
  while (st.retrieval.record_number >= 1 && st.retrieval.record_number <= static_cast<int>(records.size())) {
    Next next = print(s, records[st.retrieval.record_number - 1]);
    ++prints;
    // A gtest ASSERT cannot be used in a function that returns int, so the break below does the
    // stopping.
    EXPECT_EQ(next, Next{Op::scan_resume});
    if (next != Next{Op::scan_resume}) break;
  }
  set_mode(st, Mode::none);
  return prints;
}

void store_bank(Scenario& s, const std::vector<QuestionRecord>& records) {
  std::string bytes;
  for (const QuestionRecord& q : records) {
    RecordBytes b = encode_record(q);
    bytes.append(b.data(), b.size());
  }
  s.write_file("TESTS.REC", bytes);
}

// Splits at CR LF and drops the pair. "A\r\n\r\nB" gives "A", "" and "B"; bytes that end in CR LF
// give no extra empty line, so the size is the number of lines printed.
std::vector<std::string> lines_of(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = bytes.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(bytes.substr(from, at - from));
  if (from < bytes.size()) lines.push_back(bytes.substr(from));
  return lines;
}

std::string after_lines(const std::string& bytes, size_t n) {
  std::size_t from = 0;
  for (; n > 0; --n) {
    std::size_t at = bytes.find("\r\n", from);
    if (at == std::string::npos) return "";
    from = at + 2;
  }
  return bytes.substr(from);
}

// The bar before each line feed makes trailing blanks visible in the golden file. A CR or LF on
// its own is copied unchanged.
std::string golden_form(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      out += "|\n";
      ++i;
    } else {
      out += bytes[i];
    }
  }
  return out;
}

void expect_golden(const std::string& bytes, const std::string& name) {
  std::filesystem::path path = std::filesystem::path(TESTBANK_TEST_DATA) / "print" / name;
  const char* update = std::getenv("TESTBANK_UPDATE_GOLDEN");
  // With the variable set to 1 the file is rewritten before it is read, so the first comparison
  // then holds for whatever was printed.
  if (update && std::string(update) == "1") std::ofstream(path, std::ios::binary) << golden_form(bytes);
  std::string golden = read_file(path);
  ASSERT_FALSE(golden.empty()) << "missing golden file " << path;
  EXPECT_EQ(golden_form(bytes), golden) << "printed output differs from " << path;
  // The golden form maps back to exactly one byte string.
  std::string expected;
  // Text after the last bar and line feed is not added to expected, so output that does not end in
  // CR LF fails here.
  for (std::size_t from = 0, at; (at = golden.find("|\n", from)) != std::string::npos; from = at + 2)
    expected += golden.substr(from, at - from) + "\r\n";
  EXPECT_TRUE(bytes == expected) << "printed bytes differ from " << path;
}

std::unique_ptr<PrinterPort> recording_port(std::shared_ptr<PortLog> log) {
  return std::make_unique<RecordingPort>(std::move(log));
}

}  // namespace testbank::testing

namespace testbank::testing {

bool showed_in_colour(Scenario& s, int row, int col, const std::string& text, int fg, int bg) {
  std::vector<Screen> frames = s.device().frames();
  // The present screen is added because it may have changed since the last recorded frame.
  frames.push_back(s.screen());
  std::uint8_t attr = attribute_of(fg, bg);
  for (const Screen& f : frames) {
    if (f.text(row, col, static_cast<int>(text.size())) != text) continue;
    // Every cell of the text must have the colour. A frame with the right text in another colour
    // is passed over and the search goes on.
    bool coloured = true;
    for (int i = 0; i < static_cast<int>(text.size()); ++i) coloured = coloured && f.at(row, col + i).attr == attr;
    if (coloured) return true;
  }
  return false;
}

std::vector<std::string> slice(const std::vector<std::string>& lines, size_t first, size_t count) {
  if (first >= lines.size()) return {};
  // The end is cut to what there is: from 161 lines, first 66 and count 200 give the last 95.
  return {lines.begin() + first, lines.begin() + std::min(lines.size(), first + count)};
}

std::string footer(int page, const std::string& title) {
  return "                   QUESTIONS  -  PAGE # " + std::to_string(page) + " OF TEST - " + title;
}

}  // namespace testbank::testing
