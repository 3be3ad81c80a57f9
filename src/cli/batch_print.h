#pragma once
// Printing a test without the screens: the page-end driver of the
// interactive program, run over the questions of the given names, with the
// answers to its prompts taken from a request instead of the keyboard.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/answer_key.h"

namespace testbank {

struct PrintRequest {
  std::vector<std::string> names;  // CP437, as typed; none: every question
  std::string test_title;          // CP437, at most 10 characters
  int page_length = 54;            // 54 (66 lines a page) or 48 (60 lines)
  int copies = 0;                  // extra copies of each page
  bool answer_sheets = false;
  int answer_copies = 0;           // extra copies of each answer sheet
  std::string printer;             // a destination as --printer takes it
  std::string paper;               // a4, letter, or "" for the system default
  bool quiet = false;              // no report of what was printed
};

// Random picks, versions and the key page; by default none of them.
struct VersionRequest {
  std::vector<int> pick_counts;  // per name: how many to pick at random; 0 or none: every one
  int versions = 0;              // 0: the one test in bank order; 1-26: versions A, B, ...
  std::uint64_t seed = 0;        // where the picks and the shuffles come from
  bool key_page = false;         // an answer key page after each version's last page
  bool key_rows = true;          // PrintOutcome::key filled (else only as the key pages need it)
};

struct PrintOutcome {
  int pages = 0;              // pages of the test (copies, answers and keys not counted)
  int refused_too_long = 0;   // questions refused as too long for their page
  int copies = 0;             // extra copies of test pages printed
  int answer_sheets = 0;      // answer sheets printed, their copies included
  int key_pages = 0;          // answer key pages printed
  std::vector<std::string> missing_names;  // names with no question: nothing printed
  // For a missing name, the stored names that differ from it only in case
  // (without their fill), in the order they first appear.
  std::vector<std::vector<std::string>> names_in_other_case;
  std::vector<KeyRow> key;    // every printed question of every version, in printed order (key_rows)
};

// Prints in dir (TESTS.REC there, PRINTER.TXT there when printer is "").
// Refusals are reported on `report` as they happen, and a name with fewer
// questions than the count asked for. Throws RuntimeFailure
// when TESTS.REC or the printer fails, UsageError for a destination that
// can never work.
PrintOutcome batch_print(const PrintRequest& request, const std::filesystem::path& dir,
                         std::ostream& report, const VersionRequest& versions = {});

}  // namespace testbank
