// testbank print with random picks, versions and answer keys: the printed
// pages are read back and held against the bank and the key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include "cli/batch_print.h"
#include "cli/command_line.h"
#include "print_fixture.h"
#include "retrieval_fixture.h"
#include "support/pdf_text.h"

using namespace testbank;
using namespace testbank::testing;

namespace {

// Cuts trailing spaces but keeps leading ones. Text that is empty or all spaces gives "", since
// find_last_not_of then finds nothing.
std::string trimmed(const std::string& text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

// A bank of runs of every kind under two names, each question's line 1
// starting with its record number ("Q17 ..."). Multiple choices have
// three, two (C empty) or one choice (B empty); fill-ins one to three blanks.
std::vector<QuestionRecord> random_bank(unsigned seed, int count) {
  // The standard fixes the numbers mt19937 yields for a seed, and roll takes them modulo n instead
  // of using a library distribution, whose results may differ between libraries. The same seed and
  // count therefore give the same bank everywhere, as long as the order of the rolls below stays
  // as it is.
  std::mt19937 random(seed);
  auto roll = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  std::vector<QuestionRecord> bank;
  int kind = 0;
  for (int r = 1; r <= count; ++r) {
    // About one record in four rolls its kind again, and may get the same one. The rest keep the
    // kind before them, which is what makes runs.
    if (roll(4) == 0) kind = roll(3);
    const std::string id = "Q" + std::to_string(r);
    const std::string line2 = roll(2) ? "" : "LINE TWO OF " + id;
    QuestionRecord q;
    if (kind == 0) {
      q = true_false(id + " IS IT SO", line2, roll(2) ? "T" : "F", "DATA " + std::to_string(r));
    } else if (kind == 1) {
      // Each choice has its own text, the right one beginning with R and the wrong ones with W.
      // Choices that land under the wrong letter therefore show up as a mismatch of text.
      std::vector<std::string> c = {"W" + id + "X", "W" + id + "Y", "W" + id + "Z"};
      const int shape = roll(5);  // 0: one choice, 1: two, else three
      const int choices = shape == 0 ? 1 : shape == 1 ? 2 : 3;
      // The right choice is rolled among the filled ones only, so the emptying below cannot remove
      // it. With shape 1 there are two choices, right is 0 or 1, and only c[2] is cleared.
      const int right = roll(choices);
      c[static_cast<size_t>(right)] = "R" + id;
      if (choices < 3) c[2] = "";
      if (choices < 2) c[1] = "";
      q = multiple_choice(id + " CHOOSE", line2, c[0], c[1], c[2], std::string(1, "ABC"[right]),
                          "DATA " + std::to_string(r));
    } else {
      const int blanks = 1 + roll(3);
      // The second blank holds a comma and the third holds double quotes, so the keys made from
      // this bank contain characters that CSV has to quote.
      q = fill_in(id + " FILL ____", line2, "B" + id + "A", blanks > 1 ? "B" + id + ", B" : "",
                  blanks > 2 ? "B\"" + id + "\"C" : "", "DATA " + std::to_string(r));
    }
    q.database_name = fit_width(roll(3) ? "MATH" : "HIST", 10);
    bank.push_back(q);
  }
  return bank;
}

// Skips the Q and reads digits up to the first other character: "Q17 IS IT SO" gives 17. std::stoi
// throws if no digit follows the first character; the readers below pass text that has matched
// Q\d+.
int record_of(const std::string& line1) { return std::stoi(line1.substr(1)); }

// One question as read back from paper. The kind uses the same digits as KeyRow, so the two can be
// compared directly. The record stays 0 for a key page, which prints numbers and answers without
// the question's text.
struct Entry {
  std::string kind;  // "1", "2", "3"
  int number = 0;
  int record = 0;
  std::map<char, std::string> choices;  // a question page's printed choices
  std::string answer;                   // an answer sheet's or a key page's answer
};

struct Page {
  std::string what;     // "QUESTIONS", "ANSWERS", "KEY"
  std::string version;  // the letter after VERSION, "" for none
  int number = 0;       // the page number in the footer
  std::vector<std::string> lines;
  std::vector<Entry> entries;
};

// Anything that names neither of the first two kinds counts as a fill-in, so callers first make
// sure that the line is a section header.
std::string kind_of_header(const std::string& line) {
  if (line.find("TRUE AND FALSE") != std::string::npos) return "1";
  if (line.find("MULTIPLE CHOICE") != std::string::npos) return "2";
  return "3";
}

// The section header sets the kind for the questions below it, and a choice line belongs to the
// last numbered question, so the lines must be read from top to bottom. The kind starts empty on
// each page: questions with no header above them on their page would keep an empty kind and fail
// the comparison with the key.
void read_question_page(Page& p) {
  // A line such as " 4  __ Q17 CHOOSE" gives number 4 and record 17. The Q after the mark keeps
  // other numbered text from being taken for a question.
  static const std::regex numbered(R"(^ *(\d+) +(?:__|--) (Q\d+.*)$)");
  static const std::regex choice(R"(^           ([ABC]) - (.*)$)");
  std::string kind;
  std::smatch m;
  for (const std::string& line : p.lines) {
    if (line.find("QUESTIONS !") != std::string::npos) kind = kind_of_header(line);
    if (std::regex_match(line, m, numbered))
      p.entries.push_back({kind, std::stoi(m[1]), record_of(m[2]), {}, ""});
    else if (std::regex_match(line, m, choice))
      p.entries.back().choices[m.str(1)[0]] = trimmed(m[2]);
  }
}

// Where the answer stands depends on the kind: the second character of the line right after the
// question for true and false, a lettered line for multiple choice, three fields of 20 characters
// for a fill-in. Each is brought to the form check_versions builds from the key.
void read_answer_sheet(Page& p) {
  static const std::regex numbered(R"(^ *(\d+) [- ]*(Q\d+.*)$)");
  static const std::regex chosen(R"(^        ([ABC]) - (.*)$)");
  static const std::regex blanks(R"(^       \((.{20})\) - \((.{20})\) - \((.{20})\)$)");
  std::string kind;
  std::smatch m;
  bool after_number = false;
  for (const std::string& line : p.lines) {
    if (line.find("ANSWERS !") != std::string::npos) kind = kind_of_header(line);
    if (std::regex_match(line, m, numbered)) {
      p.entries.push_back({kind, std::stoi(m[1]), record_of(m[2]), {}, ""});
      after_number = true;
      // Leaves the loop body before the reset at its end, so after_number is still set when the
      // next line is read, and only then.
      continue;
    }
    // Heading lines above the first question have no entry to add an answer to.
    if (p.entries.empty()) continue;
    Entry& e = p.entries.back();
    if (kind == "1" && after_number) e.answer = line.substr(1, 1);
    if (kind == "2" && std::regex_match(line, m, chosen)) e.answer = m.str(1) + " " + trimmed(m[2]);
    if (kind == "3" && std::regex_match(line, m, blanks)) {
      // Unused blanks at the end are dropped and the others joined as the key joins them: "BQ5A",
      // "BQ5, B" and an empty field give "BQ5A | BQ5, B".
      std::vector<std::string> b = {trimmed(m[1]), trimmed(m[2]), trimmed(m[3])};
      while (!b.empty() && b.back().empty()) b.pop_back();
      for (size_t i = 0; i < b.size(); ++i) e.answer += (i ? " | " : "") + b[i];
    }
    after_number = false;
  }
}

void read_key_page(Page& p) {
  static const std::regex cell(R"((\d+) (\S+))");
  static const std::regex fill(R"(^ +(\d+)  (.*)$)");
  std::string kind;
  std::smatch m;
  // The first five lines are passed over because the kind is still empty there, and the cell
  // pattern would take a number followed by a word in the heading for an answer.
  for (size_t i = 5; i < p.lines.size(); ++i) {
    const std::string& line = p.lines[i];
    if (line.find("ANSWERS !") != std::string::npos) {
      kind = kind_of_header(line);
    } else if (kind == "3" && std::regex_match(line, m, fill)) {
      // A fill-in's answer may itself hold spaces, so the rest of the line is one answer. The
      // other kinds go through the cell pattern, which stops at a space.
      p.entries.push_back({kind, std::stoi(m[1]), 0, {}, m[2]});
    } else if (kind != "3" && line.find("ANSWER KEY") == std::string::npos) {
      // Several answers share a line: "12 B   13 C" gives two entries, 12 with B and 13 with C.
      // The footer is kept out by the test above, so that its page number is not read as an
      // answer.
      for (auto it = std::sregex_iterator(line.begin(), line.end(), cell); it != std::sregex_iterator(); ++it)
        p.entries.push_back({kind, std::stoi((*it)[1]), 0, {}, (*it)[2]});
    }
  }
}

// The printed bytes as pages, each ending two lines after its footer
// (page_length + 12 lines unless an open section ran past the footer
// line), each read by the kind its footer names.
std::vector<Page> pages_of(const std::string& bytes) {
  // The title is matched by the lazy .*? so that a closing "  VERSION B" goes to the last group. A
  // greedy match would swallow it, and every page would seem to have no version.
  static const std::regex footer(
      R"(^ +(QUESTIONS  -  PAGE #|ANSWERS FOR PAGE #|ANSWER KEY  -  PAGE #) (\d+) +OF TEST - .*?(?:  VERSION ([A-Z]))?$)");
  const std::vector<std::string> lines = lines_of(bytes);
  std::vector<Page> pages;
  Page p;
  for (size_t i = 0; i < lines.size(); ++i) {
    p.lines.push_back(lines[i]);
    std::smatch m;
    if (!std::regex_match(lines[i], m, footer)) continue;
    // Both answer footers begin with "ANSWER", so the eighth character decides: K in "ANSWER KEY",
    // a space in "ANSWERS FOR".
    p.what = m.str(1)[0] == 'Q' ? "QUESTIONS" : m.str(1)[7] == 'K' ? "KEY" : "ANSWERS";
    p.number = std::stoi(m[2]);
    p.version = m[3];
    if (p.what == "QUESTIONS") read_question_page(p);
    if (p.what == "ANSWERS") read_answer_sheet(p);
    if (p.what == "KEY") read_key_page(p);
    // Takes up to two more lines, fewer at the end of the print. The limit is fixed before i
    // moves, and moving i keeps the outer loop from reading these lines again: a footer at index
    // 63 takes 64 and 65, and the next page starts at 66.
    for (size_t end = i + 2; i < end && i + 1 < lines.size();) p.lines.push_back(lines[++i]);
    pages.push_back(std::move(p));
    // A moved-from page has unspecified contents, so the next one starts from a new object.
    p = Page{};
  }
  EXPECT_TRUE(p.lines.empty()) << "lines after the last footer";
  return pages;
}

// Looks up the text under the bank's own letter, not the letter printed in a version. The answer
// must not be empty, and a letter other than A or B is taken as C.
std::string right_choice(const QuestionRecord& q) {
  const char letter = q.answer[0];
  return trimmed(letter == 'A' ? q.choice_a : letter == 'B' ? q.choice_b : q.choice_c);
}

std::string key_answer_of(const KeyRow& r) { return r.answer; }

struct Printed {
  std::string bytes;
  PrintOutcome outcome;
  std::string report;
};

// Each call has its own Scenario, so runs share no files. The printed bytes are taken out before
// the Scenario ends with the function.
Printed print_with(const std::vector<QuestionRecord>& bank, const PrintRequest& r, const VersionRequest& v) {
  Scenario s;
  store_bank(s, bank);
  std::ostringstream report;
  Printed run;
  run.outcome = batch_print(r, s.dir(), report, v);
  run.bytes = s.printed();
  run.report = report.str();
  return run;
}

// The records of each section of the key rows of one version.
std::vector<std::multiset<int>> sections_of(const std::vector<KeyRow>& rows, const std::string& version) {
  std::vector<std::multiset<int>> sections;
  for (const KeyRow& r : rows) {
    if (r.version != version) continue;
    // Sections count from 1, so section 3 needs a size of 3 and is kept at index 2. Multisets
    // ignore the order within a section but still show a record that comes twice.
    if (static_cast<int>(sections.size()) < r.section) sections.resize(static_cast<size_t>(r.section));
    sections[static_cast<size_t>(r.section - 1)].insert(r.record);
  }
  return sections;
}

// Every check on one printed run against its bank and its key.
void check_versions(const std::vector<QuestionRecord>& bank, const Printed& run, const Printed& in_bank_order,
                    int versions, bool key_page) {
  const std::vector<Page> pages = pages_of(run.bytes);
  const std::vector<KeyRow>& key = run.outcome.key;
  // The reference run is made with versions set to 0, so its rows carry the empty version.
  const auto expected_sections = sections_of(in_bank_order.outcome.key, "");
  std::multiset<int> picked;
  for (const auto& section : expected_sections) picked.insert(section.begin(), section.end());

  // No versions still means one test to check, with an empty letter. Three versions give A, B and
  // C.
  for (int v = 0; v < std::max(versions, 1); ++v) {
    const std::string letter = versions ? std::string(1, static_cast<char>('A' + v)) : "";
    SCOPED_TRACE("version '" + letter + "'");
    std::vector<KeyRow> rows;
    for (const KeyRow& r : key)
      if (r.version == letter) rows.push_back(r);
    EXPECT_EQ(sections_of(key, letter), expected_sections) << "each section keeps its questions";

    // The question pages in order (a copy repeats its page and is skipped),
    // page numbers from 1; their entries are the key's rows.
    std::vector<Entry> printed, answered, keyed;
    int last_page = 0, last_answers = 0;
    for (const Page& p : pages) {
      if (p.version != letter) continue;
      // A copy has the number of the page just before it, so pages 1 1 2 2 add their entries once
      // each. A skipped or misplaced page fails the check on the next line.
      if (p.what == "QUESTIONS" && p.number != last_page) {
        EXPECT_EQ(p.number, last_page + 1);
        last_page = p.number;
        printed.insert(printed.end(), p.entries.begin(), p.entries.end());
      }
      // Only repeats are filtered here. A missing answer sheet shows up later, when the answers
      // are counted against the key's rows.
      if (p.what == "ANSWERS" && p.number != last_answers) {
        last_answers = p.number;
        answered.insert(answered.end(), p.entries.begin(), p.entries.end());
      }
      // Key pages are not filtered for repeats, so a key page printed again with the copies would
      // make the count below too high.
      if (p.what == "KEY") keyed.insert(keyed.end(), p.entries.begin(), p.entries.end());
    }
    // The loop below indexes both lists by the same i, so a difference in size has to end the
    // check here.
    ASSERT_EQ(printed.size(), rows.size());
    std::multiset<int> records;
    for (size_t i = 0; i < rows.size(); ++i) {
      const KeyRow& r = rows[i];
      const Entry& e = printed[i];
      const QuestionRecord& q = bank[static_cast<size_t>(r.record - 1)];
      records.insert(e.record);
      // The position runs through the whole test, while the number is the one printed beside the
      // question and may start again in each section.
      EXPECT_EQ(r.position, static_cast<int>(i) + 1);
      EXPECT_EQ(e.record, r.record);
      EXPECT_EQ(e.number, r.number);
      EXPECT_EQ(e.kind, r.kind);
      if (r.kind == "2" && !e.choices.empty()) {
        ASSERT_EQ(r.choice_order.size(), 3u);
        for (auto [letter_printed, text] : e.choices) {
          // choice_order holds the bank's letter for each printed place. With "CAB", printed A
          // shows the bank's choice C and printed B its choice A, so a question whose bank answer
          // is A has B as its answer in this version.
          const char bank_letter = r.choice_order[static_cast<size_t>(letter_printed - 'A')];
          EXPECT_EQ(text, trimmed(bank_letter == 'A' ? q.choice_a : bank_letter == 'B' ? q.choice_b : q.choice_c));
        }
        EXPECT_EQ(e.choices.at(r.answer[0]), right_choice(q)) << "the answer letter points at the right choice";
      }
    }
    // Compared as multisets, so a question left out and a question printed twice both fail.
    EXPECT_EQ(records, picked) << "every picked question once";

    // The answer sheets answer the pages' questions with the key's answers.
    if (!answered.empty()) {
      ASSERT_EQ(answered.size(), rows.size());
      for (size_t i = 0; i < rows.size(); ++i) {
        const QuestionRecord& q = bank[static_cast<size_t>(rows[i].record - 1)];
        EXPECT_EQ(answered[i].record, rows[i].record);
        EXPECT_EQ(answered[i].number, rows[i].number);
        if (rows[i].kind == "2")
          EXPECT_EQ(answered[i].answer, rows[i].answer + " " + right_choice(q));
        else
          EXPECT_EQ(answered[i].answer, key_answer_of(rows[i]));
      }
    }
    if (key_page) {
      ASSERT_EQ(keyed.size(), rows.size());
      for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(keyed[i].number, rows[i].number);
        EXPECT_EQ(keyed[i].answer, rows[i].answer);
      }
    }
  }
}

}  // namespace

TEST(PrintVersions, EveryVersionHoldsThePicksAndThePagesMatchTheKey) {
  struct Case {
    const char* what;
    unsigned bank_seed;
    int questions;
    PrintRequest request;
    VersionRequest versions;
  };
  // The third value of a request is its page_length: 54 gives the pages of 66 lines and 48 those
  // of 60.
  const Case cases[] = {
      {"three versions, 66 lines, key pages", 1, 60, {{"MATH"}, "QUIZ", 54, 0, false, 0, "", ""},
       {{}, 3, 11, true}},
      {"picks from two names, 60 lines, copies and answer sheets", 2, 90,
       {{"MATH", "HIST"}, "T2", 48, 1, true, 1, "", ""}, {{25, 6}, 4, 12, true}},
      {"picks in bank order, answer sheets, no title", 3, 70, {{"MATH", "HIST"}, "", 54, 0, true, 0, "", ""},
       {{30, 0}, 0, 5, true}},
      {"the one test as printed, with its key", 4, 40, {{}, "ALL", 48, 0, true, 0, "", ""}, {{}, 0, 0, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<QuestionRecord> bank = random_bank(c.bank_seed, c.questions);
    const Printed run = print_with(bank, c.request, c.versions);
    // The same request with the same seed but no versions shows which records are picked and which
    // section each belongs to. Every version is held against that.
    VersionRequest bank_order = c.versions;
    bank_order.versions = 0;
    const Printed in_bank_order = print_with(bank, c.request, bank_order);
    check_versions(bank, run, in_bank_order, c.versions.versions, c.versions.key_page);
  }
}
TEST(PrintVersions, TheSeedReproducesTheBytesAndAnotherSeedChangesThem) {
  const std::vector<QuestionRecord> bank = random_bank(5, 50);
  const PrintRequest r{{"MATH", "HIST"}, "SEEDS", 54, 0, true, 0, "", ""};
  const Printed first = print_with(bank, r, {{20, 5}, 3, 1234, true});
  const Printed again = print_with(bank, r, {{20, 5}, 3, 1234, true});
  const Printed other = print_with(bank, r, {{20, 5}, 3, 1235, true});
  // Compared inside EXPECT_TRUE because EXPECT_EQ would write out both whole prints on a failure.
  EXPECT_TRUE(first.bytes == again.bytes);
  EXPECT_EQ(key_csv(first.outcome.key), key_csv(again.outcome.key));
  EXPECT_FALSE(first.bytes == other.bytes);
  auto records = [](const Printed& p) {
    std::vector<int> r;
    for (const KeyRow& row : p.outcome.key) r.push_back(row.record);
    return r;
  };
  // The records are listed in key order, so the same picks in another order also count as a
  // change.
  EXPECT_NE(records(first), records(other));

  // More versions add to the end: A to C stay as they were.
  const Printed five = print_with(bank, r, {{20, 5}, 5, 1234, true});
  // This needs each version's draw to be independent of how many versions are asked for, and each
  // version's key pages to come before the next version's questions.
  EXPECT_EQ(five.bytes.substr(0, first.bytes.size()), first.bytes);
}

// Picking at least as many as the name holds prints the name's questions
// as without a count, byte for byte, and says so.
TEST(PrintVersions, ACountAboveTheNamesQuestionsTakesThemAll) {
  const std::vector<QuestionRecord> bank = random_bank(6, 30);
  const PrintRequest r{{"MATH"}, "ALL", 48, 1, true, 0, "", ""};
  const Printed all = print_with(bank, r, {});
  const Printed counted = print_with(bank, r, {{500}, 0, 9, false});
  EXPECT_TRUE(all.bytes == counted.bytes);
  // The number of MATH questions comes from the random bank, so the text is checked on both sides
  // of it and the number itself is left out.
  EXPECT_NE(counted.report.find("only "), std::string::npos) << counted.report;
  EXPECT_NE(counted.report.find("(500 asked for): all of them are printed"), std::string::npos)
      << counted.report;
  EXPECT_EQ(all.report, "");
}

namespace {

// A status of -1 means that no exit status was obtained: the working directory could not be read,
// or the command line returned none.
struct CommandRun {
  int status = -1;
  std::string out, err;
};

CommandRun print_command(const Scenario& s, const std::vector<std::string>& args) {
  std::vector<std::string> words = {"testbank", "-C", s.dir().string(), "print"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers refer to the strings inside words, so they are taken once the list is complete.
  // Adding a word later could move the strings and leave the pointers dangling.
  for (std::string& w : words) argv.push_back(w.data());
  int argc = static_cast<int>(argv.size());
  char** list = argv.data();
  char cwd[4096];
  CommandRun run;
  // The working directory is saved so that it can be restored after a run with -C. This return
  // comes before the captures start, since a capture left open would swallow the output of later
  // tests.
  if (!::getcwd(cwd, sizeof cwd)) return run;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  ProgramOptions options;
  std::optional<int> status = run_command_line(argc, list, "usage", options);
  run.err = ::testing::internal::GetCapturedStderr();
  run.out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(::chdir(cwd), 0);
  run.status = status.value_or(-1);
  return run;
}

}  // namespace

TEST(PrintVersions, CommandLineOptionsAndTheSeedLine) {
  struct Case {
    std::vector<std::string> args;
    int status;
    // An empty text is found in any output, so for those cases only the status and the seed line
    // are really checked.
    std::string in_stderr;
    bool seed_line;
  };
  // The bounds are tried from both sides: 0 and 27 are refused and 26 is accepted;
  // 18446744073709551615, the largest unsigned 64-bit number, is a seed and one more is not. The
  // seed line is expected where something is drawn at random and no seed was given.
  const Case cases[] = {
      {{"--versions", "0"}, 2, "--versions takes a whole number from 1 to 26", false},
      {{"--versions", "27"}, 2, "--versions takes", false},
      {{"--versions", "two"}, 2, "--versions takes", false},
      {{"--name", "MATH:x"}, 2, "--name MATH:x: COUNT is a whole number", false},
      {{"--name", "MATH:0"}, 2, "COUNT is a whole number", false},
      {{"--name", "MATH:"}, 2, "COUNT is a whole number", false},
      {{"--name", ":3"}, 2, "--name needs a data base name", false},
      {{"--seed", "x"}, 2, "--seed takes a whole number", false},
      {{"--seed", "-1"}, 2, "--seed takes a whole number", false},
      {{"--seed", "18446744073709551616"}, 2, "--seed takes a whole number", false},
      {{"--key", ""}, 2, "--key needs a file", false},
      {{"--name", "MATH"}, 0, "", false},
      {{"--name", "MATH", "--key-page", "--key", "k.csv"}, 0, "", false},
      {{"--versions", "2"}, 0, "to print the same versions again", true},
      {{"--name", "MATH:1"}, 0, "to print the same test again", true},
      {{"--versions", "26", "--seed", "18446744073709551615"}, 0, "", false},
  };
  Scenario s;
  store_bank(s, random_bank(7, 12));
  for (const Case& c : cases) {
    const CommandRun run = print_command(s, c.args);
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.in_stderr), std::string::npos) << run.err;
    // The seed line has to open the error output; the word further on does not count.
    EXPECT_EQ(run.err.find("seed ") == 0, c.seed_line) << run.err;
  }
}

// The key as CSV: the header, the empty version cell of the one test, the
// bank's letters, a fill-in's blanks quoted as CSV and as UTF-8; to a file
// and to standard output; no file when the printing fails.
TEST(PrintVersions, TheKeyFile) {
  Scenario s;
  // Byte 82 is an accented e in code page 437 and must reach the key as the two UTF-8 bytes C3 A9.
  // The comma and the quotes make the cell a quoted one, with its inner quotes doubled.
  QuestionRecord fill = fill_in("FILL IN", "", "CAF\x82, TWO", "SAY \"HI\"");
  store_bank(s, {true_false("TF"), multiple_choice("MC", "", "AA", "BB", "CC", "B"), fill});
  const std::string key =
      "version,position,section,number,record,kind,answer,choice_order\r\n"
      ",1,1,1,1,tf,T,\r\n"
      ",2,2,1,2,mc,B,ABC\r\n"
      ",3,3,1,3,fill,\"CAF\xC3\xA9, TWO | SAY \"\"HI\"\"\",\r\n";
  EXPECT_EQ(print_command(s, {"--key", "key.csv"}).status, 0);
  EXPECT_EQ(s.file("key.csv"), key);
  const CommandRun to_stdout = print_command(s, {"--key", "-"});
  EXPECT_EQ(to_stdout.out, key);

  const CommandRun versions = print_command(s, {"--key", "-", "--versions", "2", "--seed", "1"});
  // The fill-in is alone in its section, so it is third in version B whatever the seed does. The
  // line break in front ties the match to the start of a row.
  EXPECT_NE(versions.out.find("\r\nB,3,3,1,3,fill,"), std::string::npos) << versions.out;

  const CommandRun failed = print_command(s, {"--key", "lost.csv", "--printer", "/dev/no-such-printer"});
  EXPECT_EQ(failed.status, 1);
  EXPECT_FALSE(std::filesystem::exists(s.dir() / "lost.csv"));
}

// Every version's pages, answer sheets and key pages are pages of the one
// PDF, with the lines the file destination gets.
TEST(PrintVersions, AllVersionsArePagesOfOnePdf) {
  const std::vector<QuestionRecord> bank = random_bank(8, 30);
  PrintRequest r{{"MATH"}, "PDF", 54, 0, true, 0, "", "a4"};
  const VersionRequest v{{12}, 3, 77, true};
  // The text and the PDF come from two separate runs. They can be compared because the fixed seed
  // makes both draw the same questions in the same order.
  const Printed text = print_with(bank, r, v);
  Scenario s;
  store_bank(s, bank);
  const std::string file = (s.dir() / "v.pdf").string();
  r.printer = "pdf:" + file;
  std::ostringstream report;
  batch_print(r, s.dir(), report, v);
  const std::vector<Page> printed = pages_of(text.bytes);
  ASSERT_EQ(test::page_count(file), static_cast<int>(printed.size()));
  std::vector<int> grids;
  // The PDF reader is given the number of lines of each printed page, as pages need not all be
  // equally long.
  for (const Page& p : printed) grids.push_back(static_cast<int>(p.lines.size()));
  const std::vector<test::Page> shown = test::text_on_grid(file, *paper_by_name("a4"), grids);
  ASSERT_EQ(shown.size(), printed.size());
  for (size_t p = 0; p < printed.size(); ++p) EXPECT_EQ(shown[p], test::as_utf8(printed[p].lines)) << "page " << p + 1;
  EXPECT_EQ(printed.back().what, "KEY");
  EXPECT_EQ(printed.back().version, "C");
}

// A multiple choice that would open its section at the foot of a page is
// refused in every version where it happens, each report naming its version.
TEST(PrintVersions, ATooLongQuestionIsReportedInItsVersion) {
  std::vector<QuestionRecord> bank;
  // Shuffling stays within a section, so the multiple choice comes after all 16 of these in both
  // versions and meets the foot of page 1 each time.
  for (int i = 1; i <= 16; ++i) bank.push_back(true_false("Q" + std::to_string(i) + " TF"));
  bank.push_back(multiple_choice("Q17 LATE", "", "A", "B", "C", "A"));
  const Printed run = print_with(bank, {{"MATH"}, "LONG", 54, 0, false, 0, "", ""}, {{}, 2, 3, false});
  // One question, counted once for each of the two versions.
  EXPECT_EQ(run.outcome.refused_too_long, 2);
  for (const char* version : {"A", "B"})
    EXPECT_NE(run.report.find("Q17 LATE - page 1 ends before it; it opens page 2 of version " +
                              std::string(version) + "\n"),
              std::string::npos)
        << run.report;
  // Two pages for each version, as the late question opens a second one.
  EXPECT_EQ(run.outcome.pages, 4);
}
