#include "cli/batch_print.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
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
  OptionAnswers(App& app, const PrintRequest& request, std::ostream& report, PrintOutcome& outcome)
      : app_(app), request_(request), report_(report), outcome_(outcome) {}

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
    if (number == 0) return;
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
  std::ostream& report_;
  PrintOutcome& outcome_;
  bool in_copy_ = false;
  std::string version_;
  int position_ = 0;
  const TestQuestion* printing_ = nullptr;
};

std::vector<BankRecord> read_whole_bank(const std::filesystem::path& dir) {
  std::vector<BankRecord> bank;
  const bool there = read_bank_records(dir, [&](const BankRecord& r) {
    bank.push_back(r);
    return true;
  });
  if (!there) throw RuntimeFailure("File not found", "TESTS.REC");
  return bank;
}

// The records a print-all run of the display screen prints, in order, as
// the retrieval scan finds them from record 1: those of the search key
// (every record for no key) until an empty record or the scan's bound.
std::vector<int> print_all_records(const std::vector<BankRecord>& bank, const std::string* key) {
  std::vector<int> records;
  for (int n = 1;; ++n) {
    const bool past_end = n > static_cast<int>(bank.size());
    const bool empty = past_end || bank[n - 1].empty;
    const bool found = key ? !past_end && bank[n - 1].record.database_name == *key : !empty;
    if (found) {
      records.push_back(n);
      continue;
    }
    if (empty || n >= kLastRetrievalRecord) return records;
  }
}

bool same_but_case(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
  });
}

// The stored names that match key (10 characters) but for the case of
// their letters.
std::vector<std::string> names_in_other_case(const std::vector<BankRecord>& bank, const std::string& key) {
  std::vector<std::string> names;
  for (const BankRecord& r : bank) {
    const std::string& name = r.record.database_name;
    if (r.empty || name == key || !same_but_case(name, key)) continue;
    const std::string shown(without_fill(name));
    if (std::find(names.begin(), names.end(), shown) == names.end()) names.push_back(shown);
  }
  return names;
}

// Print all: each question as the display loads it, through the driver; a
// question refused as too long comes again as the first of the next page.
void print_all(App& app, OptionAnswers& answers, const std::vector<TestQuestion>& test) {
  SessionState& s = app.state;
  s.mode = "A";
  for (size_t i = 0; i < test.size();) {
    s.retrieval.record_number = test[i].record;
    s.question = s.prev = test[i].question;
    answers.now_printing(test[i]);
    print_question(app, answers);
    if (s.retrieval.record_number != test[i].record) ++i;
  }
  s.mode = "";
}

// The questions of the test in the order they print: the names in turn,
// each with all its questions or `count` of them picked at random.
std::vector<TestQuestion> test_of(const std::vector<std::vector<int>>& runs, const PrintRequest& request,
                                  const VersionRequest& versions, const std::vector<BankRecord>& bank,
                                  SeededDraws& draws, std::ostream& report) {
  std::vector<TestQuestion> test;
  for (size_t i = 0; i < runs.size(); ++i) {
    const int count = i < versions.pick_counts.size() ? versions.pick_counts[i] : 0;
    if (count > 0 && static_cast<size_t>(count) > runs[i].size())
      report << "testbank print: only " << runs[i].size() << " questions under the data base name '"
             << cp437_to_utf8(request.names[i]) << "' (" << count << " asked for): all of them are printed\n";
    for (int record : count > 0 ? picked_records(runs[i], count, draws) : runs[i])
      test.push_back({record, bank[static_cast<size_t>(record - 1)].record, 0, ""});
  }
  mark_sections(test);
  return test;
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
// after it in every footer), the questions printed, the last page numbered,
// then the key page when asked for. Page numbers start at 1.
int print_test(App& app, OptionAnswers& answers, const PrintRequest& request, bool key_page,
               const std::vector<TestQuestion>& test, const std::string& version) {
  SessionState& s = app.state;
  s.page = PageState{};
  s.buffer = PageBuffer{};
  s.answers = AnswerSheetState{};
  s.test.test_title = version.empty() ? request.test_title : request.test_title + "  VERSION " + version;
  answers.begin_version(version);
  print_all(app, answers, test);
  s.mode = "#";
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
  const std::vector<BankRecord> bank = read_whole_bank(dir);

  std::vector<std::vector<int>> runs;
  if (request.names.empty()) runs.push_back(print_all_records(bank, nullptr));
  for (const std::string& name : request.names) {
    const std::string key = fit_width(name, kFieldLayout[1].width);
    runs.push_back(print_all_records(bank, &key));
    if (runs.back().empty()) {
      outcome.missing_names.push_back(name);
      outcome.names_in_other_case.push_back(names_in_other_case(bank, key));
    }
  }
  if (request.names.empty() && runs.front().empty()) {
    outcome.missing_names.push_back("?");
    outcome.names_in_other_case.emplace_back();
  }
  if (!outcome.missing_names.empty()) return outcome;

  OptionAnswers answers(app, request, report, outcome);
  app.printer.set_job_title(request.test_title);  // a PDF's title, a CUPS job's name
  SeededDraws draws(versions.seed);
  const std::vector<TestQuestion> test = test_of(runs, request, versions, bank, draws, report);
  const bool key_page = versions.key_page;
  if (versions.versions == 0) outcome.pages = print_test(app, answers, request, key_page, test, "");
  for (int v = 0; v < versions.versions; ++v)
    outcome.pages +=
        print_test(app, answers, request, key_page, shuffled_version(test, draws), version_letter(v));
  app.printer.close();
  return outcome;
}

}  // namespace testbank
