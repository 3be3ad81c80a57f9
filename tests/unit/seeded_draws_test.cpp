// The draws behind random picks and versions: the generator's published
// outputs, and chi-square tests over a fixed list of seeds (so they never
// flake) that picks, question places and choice places are uniform.
#include <gtest/gtest.h>

#include <map>

#include "cli/seeded_draws.h"
#include "cli/test_versions.h"

using namespace testbank;

namespace {

// Chi-square of observed counts against the same expected count in each cell.
double chi_square(const std::vector<int>& observed, double expected) {
  double sum = 0;
  for (int o : observed) sum += (o - expected) * (o - expected) / expected;
  return sum;
}

TestQuestion question(int record, const std::string& kind) {
  QuestionRecord q;
  for (int n = 1; n <= kFieldCount; ++n) q.field(n) = fit_width("", kFieldLayout[n].width);
  q.question_type = fit_width(kind, 4);
  q.line1 = fit_width("Q" + std::to_string(record), 72);
  q.choice_a = fit_width("FIRST", 20);
  q.choice_b = fit_width("SECOND", 20);
  q.choice_c = fit_width("THIRD", 20);
  q.answer = "B   ";
  return {record, q, 0, ""};
}

}  // namespace

TEST(SeededDraws, TheGeneratorGivesItsPublishedOutputs) {
  SeededDraws draws(1234567);
  EXPECT_EQ(draws.next(), 6457827717110365317ull);
  EXPECT_EQ(draws.next(), 3203168211198807973ull);
  EXPECT_EQ(draws.next(), 9817491932198370423ull);
}

// 5 of 20 records over 4,000 seeds: each is picked 1,000 times expected;
// the picks come in the order given. 43.8 is chi-square's 0.1% point at 19
// degrees of freedom.
TEST(SeededDraws, EveryRecordIsPickedAsOften) {
  std::vector<int> records;
  for (int r = 1; r <= 20; ++r) records.push_back(r * 3);
  std::vector<int> picked(20);
  for (std::uint64_t seed = 1; seed <= 4000; ++seed) {
    SeededDraws draws(seed);
    const std::vector<int> picks = picked_records(records, 5, draws);
    ASSERT_EQ(picks.size(), 5u);
    ASSERT_TRUE(std::is_sorted(picks.begin(), picks.end()));
    ASSERT_EQ(std::adjacent_find(picks.begin(), picks.end()), picks.end());
    for (int p : picks) ++picked[static_cast<size_t>(p / 3 - 1)];
  }
  EXPECT_LT(chi_square(picked, 1000), 43.8);
}

// A section of six questions over 3,000 versions: each question lands in
// each place 500 times expected (66.6: the 0.1% point at 35 degrees of
// freedom); a multiple choice's three choices land on each letter 1,000
// times expected (26.1: the 0.1% point at 8), its answer following the
// right choice.
TEST(SeededDraws, QuestionsAndChoicesLandInEveryPlaceAsOften) {
  std::vector<TestQuestion> test;
  for (int r = 1; r <= 6; ++r) test.push_back(question(r, "1"));
  test.push_back(question(7, "2"));
  mark_sections(test);
  std::vector<int> places(36), letters(9);
  const std::string choices[] = {"FIRST", "SECOND", "THIRD"};
  for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
    SeededDraws draws(seed);
    const std::vector<TestQuestion> version = shuffled_version(test, draws);
    for (size_t place = 0; place < 6; ++place)
      ++places[static_cast<size_t>(version[place].record - 1) * 6 + place];
    const TestQuestion& mc = version[6];
    ASSERT_EQ(mc.record, 7) << "a section of its own";
    const std::string printed[] = {mc.question.choice_a, mc.question.choice_b, mc.question.choice_c};
    for (size_t letter = 0; letter < 3; ++letter) {
      const size_t from = static_cast<size_t>(mc.choice_order[letter] - 'A');
      ASSERT_EQ(printed[letter], fit_width(choices[from], 20));
      ++letters[from * 3 + letter];
    }
    const size_t right = static_cast<size_t>(mc.question.answer[0] - 'A');
    ASSERT_EQ(printed[right], fit_width("SECOND", 20));
  }
  EXPECT_LT(chi_square(places, 500), 66.6);
  EXPECT_LT(chi_square(letters, 1000), 26.1);
}

// A question whose B is empty prints choice A alone and keeps it; one
// whose C is empty shuffles A and B and keeps C empty.
TEST(SeededDraws, EmptyChoicesStayWhereTheyAre) {
  TestQuestion one = question(1, "2"), two = question(2, "2");
  one.question.choice_b = fit_width("", 20);
  one.question.answer = "A   ";
  two.question.choice_c = fit_width("", 20);
  std::vector<TestQuestion> test = {one, two};
  mark_sections(test);
  std::map<std::string, int> orders;
  for (std::uint64_t seed = 1; seed <= 50; ++seed) {
    SeededDraws draws(seed);
    const std::vector<TestQuestion> v = shuffled_version(test, draws);
    for (const TestQuestion& t : v) {
      if (t.record == 1) EXPECT_EQ(t.choice_order, "ABC");
      if (t.record == 1) EXPECT_EQ(t.question.answer, "A   ");
      if (t.record == 2) ++orders[t.choice_order];
      if (t.record == 2) EXPECT_EQ(t.question.choice_c, fit_width("", 20));
    }
  }
  EXPECT_EQ(orders.size(), 2u);
  EXPECT_TRUE(orders.count("ABC") && orders.count("BAC"));
}
