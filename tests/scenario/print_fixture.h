#pragma once
// Helpers for the printing scenarios: questions at their stored widths,
// printing them the way the display keys do, a printer port that records
// its bytes and can fail, and golden files of printed pages.
#include <memory>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace testbank::testing {

// Questions of the data base name "MATH" with the DATA line "CHAPTER 1" (or
// `data`), every field at its full stored width, the kind one character.
QuestionRecord true_false(const std::string& line1, const std::string& line2 = "",
                          const std::string& answer = "T", const std::string& data = "CHAPTER 1");
QuestionRecord multiple_choice(const std::string& line1, const std::string& line2,
                               const std::string& a, const std::string& b, const std::string& c,
                               const std::string& answer, const std::string& data = "CHAPTER 1");
QuestionRecord fill_in(const std::string& line1, const std::string& line2, const std::string& b1,
                       const std::string& b2 = "", const std::string& b3 = "",
                       const std::string& data = "CHAPTER 1");

// A test under way: the page length chosen, the title typed, print mode.
void start_test(Scenario& s, int page_length = 54, const std::string& title = "QUIZ 1");
// Key P on the display screen with `q` shown: print_question, run to the
// operation it hands over to.
Next print(Scenario& s, const QuestionRecord& q);
// Key # on the display screen: end_page with the page numbered on request.
Next number_page(Scenario& s);
// Key A: print all over `records` (record n of the name is records[n-1]),
// the scan standing in for the retrieval. Returns the number of prints.
int print_all(Scenario& s, const std::vector<QuestionRecord>& records);

// The printed bytes split at CR LF (the text after the last CR LF, if any,
// is the last element).
std::vector<std::string> lines_of(const std::string& bytes);

// TESTS.REC holding `records` as records 1, 2, ...
void store_bank(Scenario& s, const std::vector<QuestionRecord>& records);

// The bytes after the first `n` line ends.
std::string after_lines(const std::string& bytes, size_t n);

// Printed bytes against tests/data/print/<name>. A golden file holds one
// printed line per text line, each ending in "|" where the printer got CR
// LF, so that trailing spaces show. TESTBANK_UPDATE_GOLDEN=1 rewrites it.
void expect_golden(const std::string& bytes, const std::string& name);
std::string golden_form(const std::string& bytes);

// A printer port that keeps what it is sent and fails as told: from byte
// `fail_at` (1-based, counted over the whole run) for `failures` writes.
// With `whole_jobs` it stands for a spooler: each closed job's bytes are
// added to `jobs`, and the first `close_failures` closes fail instead.
struct PortLog {
  std::string bytes;
  long fail_at = 0;
  int failures = 0;
  std::string message = "Device timeout";
  int opens = 0, closes = 0;
  bool whole_jobs = false;
  int close_failures = 0;
  std::string job;
  std::vector<std::string> jobs;
  std::vector<std::size_t> page_ends;  // bytes sent when each page ended
};
std::unique_ptr<PrinterPort> recording_port(std::shared_ptr<PortLog> log);

}  // namespace testbank::testing

namespace testbank::testing {

// Some frame shown during the run had `text` at (row, col) in colour fg/bg.
bool showed_in_colour(Scenario& s, int row, int col, const std::string& text, int fg, int bg);
// The printed lines from `first` on (0-based), `count` of them.
std::vector<std::string> slice(const std::vector<std::string>& lines, size_t first, size_t count);
// The footer of a question page.
std::string footer(int page, const std::string& title = "QUIZ 1");

}  // namespace testbank::testing
