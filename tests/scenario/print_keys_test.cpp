// Printing from the display screen's keys: P prints the question shown, A
// prints all of the name, # numbers the page; the whole program runs, from
// the main menu on. Caps Lock is on, so letters are typed in lower case.
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "console/keys.h"
#include "print_fixture.h"

using namespace testbank;
using namespace testbank::testing;

namespace {

// Main menu key 2, the name, a new test and its title.
Scenario& new_test(Scenario& s, const std::string& name_keys, const std::string& title_keys) {
  return s.from_menu().type("2").line(name_keys).type("y").line(title_keys);
}

}  // namespace

// The job goes to a spooler, which gets it when the main menu closes the printer.
TEST(PrintKeys, PrintModeQuestionByQuestionThenNumberThePage) {
  std::string tag = std::to_string(::getpid());
  std::filesystem::path tmp = std::filesystem::temp_directory_path();
  std::filesystem::path lp = tmp / ("testbank-lp-" + tag), out = tmp / ("testbank-job-" + tag);
  // Like lp, it hands the job over only at the end of its input.
  std::ofstream(lp) << "#!/bin/sh\ncat > \"$1.part\" && mv \"$1.part\" \"$1\"\n";
  ::chmod(lp.c_str(), 0755);
  std::string destination = "|";
  destination += lp.string() + " " + out.string();
  Scenario s(make_printer_port(destination));
  store_bank(s, {true_false("THE EARTH IS ROUND.", "IT GOES AROUND THE SUN.", "T"),
                 multiple_choice("WHICH IS A PRIME NUMBER?", "PICK ONE.", "4", "7", "9", "B"),
                 fill_in("THE CAPITAL OF FRANCE IS ____.", "", "PARIS")});
  new_test(s, "math", "quiz 1");
  s.type("p1");                          // print mode; 54 lines
  s.press(key::right).type("p");         // the next question
  s.press(key::right).type("p");
  // Keys typed later than the pauses before them, so that each prompt
  // is on the screen while its key is waited for.
  s.after(3).type("#");                  // number the page
  s.after(3).type("n");                  // no copy
  s.after(1).type("y");                  // the answer sheet
  s.after(1).type("n");                  // no further copy
  s.after(1).press(key::enter);          // the completion banner
  s.after(1).type("m");                  // the main menu ends the print job
  s.run();
  EXPECT_TRUE(s.showed(11, 5, "THE PAGE IS NUMBERED!"));
  EXPECT_TRUE(s.showed(11, 5, "TEST COPIES PRINTED:  1 "));
  EXPECT_TRUE(s.showed(11, 5, " ANSWER COPIES PRINTED:  1 "));
  std::ifstream in(out, std::ios::binary);
  std::string job((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(lines_of(job).size(), 2u * 66);
  expect_golden(job, "keys_print_mode.txt");
  std::filesystem::remove(out);
  std::filesystem::remove(lp);
}

TEST(PrintKeys, PrintAllAcrossPagesThenNumberTheLastPage) {
  Scenario s;
  std::vector<QuestionRecord> records;
  for (int i = 1; i <= 16; ++i) records.push_back(true_false("TRUE OR FALSE " + std::to_string(i), "LINE TWO"));
  records.push_back(multiple_choice("WHICH ONE?", "", "THIS", "THAT", "NEITHER", "C"));
  records.push_back(true_false("BACK TO TRUE OR FALSE", "LINE TWO"));
  records.push_back(fill_in("FILL IN ____.", "", "THIS"));
  store_bank(s, records);
  new_test(s, "math", "quiz 1");
  s.type("a1");                       // print all; 54 lines
  s.after(4).type("nn");              // page 1: no copy, no answer sheet
  s.after(1).type("#");               // the last page numbered
  s.after(3).type("nn").after(1).press(key::enter);
  s.run();
  EXPECT_TRUE(s.showed(11, 5, "DONE! TYPE # TO NUMBER PAGE"));
  EXPECT_TRUE(s.showed(10, 40, "  THIS QUESTION IS TOO LONG !!  "));
  // The same pages as printing the questions straight from the page end.
  expect_golden(s.printed(), "print_all_two_pages.txt");
  EXPECT_EQ(s.state().page.page_number, 2);
}

TEST(PrintKeys, NumberKeyRightAfterAPrintAllPageEnd) {
  Scenario s;
  std::vector<QuestionRecord> records;
  for (int i = 1; i <= 17; ++i) records.push_back(true_false("Q " + std::to_string(i), "TWO"));
  store_bank(s, records);
  new_test(s, "math", "quiz 1");
  s.type("a2nn");  // 48 lines: page 1 ends after 15 questions; 2 left on page 2
  s.type("#nn").press(key::enter);
  s.type("#nn");   // an empty page: blank lines and the next footer
  s.press(key::enter);
  s.run();
  std::vector<std::string> lines = lines_of(s.printed());
  ASSERT_EQ(lines.size(), 3u * 60);
  EXPECT_EQ(lines[57], footer(1));
  EXPECT_EQ(lines[60 + 57], footer(2));
  std::vector<std::string> empty_page(60);
  empty_page[57] = footer(3);
  EXPECT_EQ(slice(lines, 2 * 60, 60), empty_page);
}
