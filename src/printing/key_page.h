#pragma once
// The answer key page printed after a test's last page: section by
// section, each number with its answer, in columns a teacher marks by.
#include <string>
#include <vector>

#include "printing/layout.h"
#include "session/app.h"

namespace testbank {

struct KeyEntry {
  std::string kind;    // "1", "2" or "3"
  int section = 0;     // a new section begins where this changes
  int number = 0;      // as printed
  std::string answer;  // CP437: T or F, the letter, a fill-in's blanks joined
};

// The key pages in the geometry of the test's pages, each closed with its
// footer: `heading` at the top, true-and-false and multiple-choice answers
// ten to a line, a fill-in's blanks on a line of their own. A key too long
// for one page goes on to another, with the heading again.
std::vector<PrintLines> key_pages(const std::vector<KeyEntry>& entries, const std::string& heading,
                                  int page_length, const std::string& test_title);

// Prints the key pages through the printer channel; returns how many.
int print_key_pages(App& app, const std::vector<KeyEntry>& entries, const std::string& heading);

}  // namespace testbank
