#include "cli/batch_print.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "base/runtime_failure.h"
#include "cli/arguments.h"
#include "printer/printer_timeout.h"
#include "interchange/bank_text.h"
#include "cli/test_versions.h"
#include "printing/key_page.h"
#include "printing/printing.h"
#include "retrieval/scan_bounds.h"
#include "session/app.h"
#include "store/bank_records.h"

namespace testbank {

namespace {

// The print command draws no screen and reads no key.
class NoScreen : public ConsoleDevice {
 public:
  void present(const Screen&) override {}
  std::optional<std::string> read_key(Millis) override {
    throw std::logic_error("the print command has no keyboard");
  }
  void bell() override {}
  void tone(int, int) override {}
  Millis now() override { return now_; }
  void sleep_until(Millis when) override { now_ = std::max(now_, when); }

 private:
  Millis now_{0};
};

// The answers of the options: the page length, N more copies of each page,
// the answer sheet or not and M more copies of it.
class OptionAnswers : public PrintAnswers {
 public:
  OptionAnswers(App& app, const PrintRequest& request, bool key_rows, std::ostream& report, PrintOutcome& outcome)
      : app_(app), request_(request), key_rows_(key_rows), report_(report), outcome_(outcome) {}

  void choose_page_length() override { app_.state.test.page_length = request_.page_length; }

  // As the screen says it, with the question and where it went.
  void too_long() override {
    const SessionState& s = app_.state;
    ++outcome_.refused_too_long;
    report_ << "testbank print: THIS QUESTION IS TOO LONG !! ";
    if (in_copy_) {
      report_ << "A copy of page " << s.page.page_number << " ends before "
              << cp437_to_utf8(without_fill(s.question.line1)) << "\n";
      return;
    }
    report_ << "Record " << s.retrieval.record_number << " ("
            << cp437_to_utf8(without_fill(s.question.database_name))
            << "): " << cp437_to_utf8(without_fill(s.question.line1)) << " - page "
            << s.page.page_number + 1 << " ends before it; it opens page " << s.page.page_number + 2;
    if (!version_.empty()) report_ << " of version " << version_;
    report_ << "\n";
  }

  Reply another_test_copy(int copies_printed) override {
    in_copy_ = copies_printed <= request_.copies;
    outcome_.copies += in_copy_;
    return in_copy_ ? Reply::yes : Reply::no;
  }
  Reply answer_sheet(int) override {
    in_copy_ = false;
    outcome_.answer_sheets += request_.answer_sheets;
    return request_.answer_sheets ? Reply::yes : Reply::no;
  }
  bool another_answer_copy(int answer_copies_printed) override {
    const bool more = answer_copies_printed <= request_.answer_copies;
    outcome_.answer_sheets += more;
    return more;
  }
  // A fault ends the command; it is reported with its exit status.
  bool recovers_printer_faults() const override { return false; }

  // The key row of each question as it is printed.
  void question_printed(int number) override {
    if (number == 0 || !key_rows_) return;
    const TestQuestion& t = *printing_;
    outcome_.key.push_back({version_, ++position_, t.section, number, t.record,
                            t.question.question_type, key_answer(t.question), t.choice_order});
  }
  void begin_version(const std::string& version) {
    version_ = version;
    position_ = 0;
  }
  void now_printing(const TestQuestion& t) { printing_ = &t; }
  const std::vector<KeyRow>& key() const { return outcome_.key; }
  void key_pages_printed(int pages) { outcome_.key_pages += pages; }

 private:
  App& app_;
  const PrintRequest& request_;
  bool key_rows_;  // kept for the outcome or the key pages
  std::ostream& report_;
  PrintOutcome& outcome_;
  bool in_copy_ = false;
  std::string version_;
  int position_ = 0;
  const TestQuestion* printing_ = nullptr;
};

bool same_but_case(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
  });
}

// The records a print-all run of the display screen prints, in order, as
// the retrieval scan finds them from record 1: those of the search key
// (every record for no key) until an empty record or the scan's bound.
// With the stored names that match the key but for the case of their
// letters (without their fill), in the order they first appear.
struct ScanRun {
  std::optional<std::string> key;  // 10 characters
  std::vector<int> records;
  std::vector<std::string> names_in_other_case;
  bool ended = false;

  void visit(const BankRecord& r) {
    const std::string& name = r.record.database_name;
    if (key && !r.empty && name != *key && same_but_case(name, *key)) {
      const std::string shown(without_fill(name));
      if (std::find(names_in_other_case.begin(), names_in_other_case.end(), shown) == names_in_other_case.end())
        names_in_other_case.push_back(shown);
    }
    if (ended) return;
    if (key ? name == *key : !r.empty) {
      records.push_back(r.number);
      return;
    }
    if (r.empty || r.number >= kLastRetrievalRecord) ended = true;
  }
  // A record read again for the printing still holds a question of the run.
  bool still_holds(const BankRecord& r) const { return key ? r.record.database_name == *key : !r.empty; }
};

// Every run in one pass over the bank.
std::vector<ScanRun> scan_runs(const std::filesystem::path& dir, const std::vector<std::string>& names) {
  std::vector<ScanRun> runs;
  if (names.empty()) runs.emplace_back();
  for (const std::string& name : names) runs.emplace_back().key = fit_width(name, kFieldLayout[1].width);
  const bool there = read_bank_records(dir, [&](const BankRecord& r) {
    for (ScanRun& run : runs) run.visit(r);
    return true;
  });
  if (!there) throw RuntimeFailure("File not found", "TESTS.REC");
  return runs;
}

// Each name's questions, or `count` of them picked at random.
void pick_records(std::vector<ScanRun>& runs, const PrintRequest& request, const VersionRequest& versions,
                  SeededDraws& draws, std::ostream& report) {
  for (size_t i = 0; i < runs.size(); ++i) {
    const int count = i < versions.pick_counts.size() ? versions.pick_counts[i] : 0;
    if (count <= 0) continue;
    if (static_cast<size_t>(count) > runs[i].records.size())
      report << "testbank print: only " << runs[i].records.size() << " questions under the data base name '"
             << cp437_to_utf8(request.names[i]) << "' (" << count << " asked for): all of them are printed\n";
    runs[i].records = picked_records(runs[i].records, count, draws);
  }
}

// Hands the questions of the test to `take` in the order they print: the
// runs in turn, each read from the bank in one more pass, so that the bank
// is never held whole. A record that no longer holds a question of its run
// (another program moved or deleted it meanwhile) fails the printing.
void read_test(const std::filesystem::path& dir, const std::vector<ScanRun>& runs,
               const std::function<void(const TestQuestion&)>& take) {
  SectionMarks marks;
  for (const ScanRun& run : runs) {
    size_t next = 0;
    read_bank_records(dir, [&](const BankRecord& r) {
      if (next == run.records.size()) return false;
      if (r.number != run.records[next]) return true;
      if (!run.still_holds(r)) throw RuntimeFailure("Changed by another program", "TESTS.REC");
      TestQuestion t{r.number, r.record, 0, ""};
      marks.mark(t);
      take(t);
      ++next;
      return true;
    });
    if (next != run.records.size()) throw RuntimeFailure("Changed by another program", "TESTS.REC");
  }
}

// Print all: the question as the display loads it, through the driver; a
// question refused as too long comes again as the first of the next page.
void print_all_question(App& app, OptionAnswers& answers, const TestQuestion& t) {
  SessionState& s = app.state;
  answers.now_printing(t);
  do {
    s.retrieval.record_number = t.record;
    s.question = s.prev = t.question;
    print_question(app, answers);
  } while (s.retrieval.record_number == t.record);
}

std::string version_letter(int v) { return std::string(1, static_cast<char>('A' + v)); }

// The key's entries of one version for its key page.
std::vector<KeyEntry> key_entries(const std::vector<KeyRow>& rows, const std::string& version) {
  std::vector<KeyEntry> entries;
  for (const KeyRow& r : rows)
    if (r.version == version) entries.push_back({r.kind, r.section, r.number, r.answer});
  return entries;
}

std::string key_heading(const std::string& version, const std::string& title) {
  std::string heading = "ANSWER KEY";
  if (!version.empty()) heading += " - VERSION " + version;
  if (title.find_first_not_of(' ') != std::string::npos) heading += " - " + title;
  return heading;
}

// One test of its own: a new test with its title (the version's letter
// after it in every footer), the questions printed by print all, the last
// page numbered, then the key page when asked for. Page numbers start at 1.
void begin_test(App& app, OptionAnswers& answers, const PrintRequest& request, const std::string& version) {
  SessionState& s = app.state;
  s.page = PageState{};
  s.buffer = PageBuffer{};
  s.answers = AnswerSheetState{};
  s.test.test_title = version.empty() ? request.test_title : request.test_title + "  VERSION " + version;
  answers.begin_version(version);
  set_mode(s, Mode::print_all);
}

// Returns the test's pages.
int end_test(App& app, OptionAnswers& answers, const PrintRequest& request, bool key_page,
             const std::string& version) {
  SessionState& s = app.state;
  set_mode(s, Mode::number_page);
  end_page(app, answers);
  const int pages = s.page.page_number;
  if (key_page)
    answers.key_pages_printed(
        print_key_pages(app, key_entries(answers.key(), version), key_heading(version, request.test_title)));
  return pages;
}

}  // namespace

PrintOutcome batch_print(const PrintRequest& request, const std::filesystem::path& dir,
                         std::ostream& report, const VersionRequest& versions) {
  PrintOutcome outcome;
  NoScreen no_screen;
  TextConsole console(no_screen);
  std::unique_ptr<PrinterPort> port;
  try {
    port = make_printer_port(request.printer, dir, request.paper);
    port->set_timeout(printer_timeout_from_environment());
  } catch (const std::invalid_argument& bad) {
    throw UsageError(bad.what());  // a destination that can never work
  }
  App app(console, ImageLibrary(dir), dir, std::move(port));
  std::vector<ScanRun> runs = scan_runs(dir, request.names);
  for (size_t i = 0; i < request.names.size(); ++i) {
    if (!runs[i].records.empty()) continue;
    outcome.missing_names.push_back(request.names[i]);
    outcome.names_in_other_case.push_back(runs[i].names_in_other_case);
  }
  if (request.names.empty() && runs.front().records.empty()) {
    outcome.missing_names.push_back("?");
    outcome.names_in_other_case.emplace_back();
  }
  if (!outcome.missing_names.empty()) return outcome;

  OptionAnswers answers(app, request, versions.key_rows || versions.key_page, report, outcome);
  app.printer.set_job_title(request.test_title);  // a PDF's title, a CUPS job's name
  SeededDraws draws(versions.seed);
  pick_records(runs, request, versions, draws, report);
  const bool key_page = versions.key_page;
  if (versions.versions == 0) {
    begin_test(app, answers, request, "");
    read_test(dir, runs, [&](const TestQuestion& t) { print_all_question(app, answers, t); });
    outcome.pages = end_test(app, answers, request, key_page, "");
  }
  // Versions shuffle the test: it is held, its questions only.
  std::vector<TestQuestion> test;
  if (versions.versions > 0) read_test(dir, runs, [&](const TestQuestion& t) { test.push_back(t); });
  for (int v = 0; v < versions.versions; ++v) {
    begin_test(app, answers, request, version_letter(v));
    for (const TestQuestion& t : shuffled_version(test, draws)) print_all_question(app, answers, t);
    outcome.pages += end_test(app, answers, request, key_page, version_letter(v));
  }
  app.printer.close();
  return outcome;
}

}  // namespace testbank
