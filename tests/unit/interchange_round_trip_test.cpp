// Records that are easy to get wrong on the way out and back in: each one
// written as GIFT and as Moodle XML and read back is the same record.
#include <gtest/gtest.h>

#include "interchange/gift_reader.h"
#include "interchange/gift_writer.h"
#include "interchange/import_plan.h"
#include "interchange/moodle_xml_reader.h"
#include "interchange/moodle_xml_writer.h"

using namespace testbank;

namespace testbank {
// GoogleTest looks for this printer in the namespace of QuestionRecord, so it has to stay in
// testbank and not move to the unnamed namespace below.
void PrintTo(const QuestionRecord& r, std::ostream* os) {
  // Fields count from 1 and kFieldCount is itself a field. The brackets show where the padding of
  // a value ends.
  for (int f = 1; f <= kFieldCount; ++f) *os << "[" << r.field(f) << "]";
}
}  // namespace testbank

namespace {

QuestionRecord question(const std::string& name, const std::string& kind, const std::string& line1,
                        const std::string& line2, const std::string& answer,
                        std::array<std::string, 3> more = {}) {
  QuestionRecord r;
  r.database_name = name;
  r.question_type = kind;
  r.line1 = line1;
  r.line2 = line2;
  r.answer = answer;
  // The three extra texts are choices for kind 2 and blanks for kind 3; for kind 1 they are
  // ignored.
  if (kind == "2") r.choice_a = more[0], r.choice_b = more[1], r.choice_c = more[2];
  if (kind == "3") r.blank1 = more[0], r.blank2 = more[1], r.blank3 = more[2];
  // The trip through the stored form gives the fields the shape a kept record has, so the
  // comparison with what is read back is exact, padding included.
  return decode_record(encode_record(r));
}

std::vector<QuestionRecord> back(const std::string& file, bool xml) {
  std::vector<QuestionRecord> records;
  // With no database name passed in, the name has to come back out of the file, so it is part of
  // what the round trip checks.
  for (const auto& p : plan_import(xml ? read_moodle_xml(file) : read_gift(file), std::nullopt)) {
    // ASSERT_TRUE cannot be used in a function that returns a value. A refused question is
    // reported here and left out, which also makes the caller's comparison fail.
    EXPECT_TRUE(p.record) << p.refusal;
    if (p.record) records.push_back(*p.record);
  }
  return records;
}

TEST(InterchangeRoundTrip, TrickyRecordsComeBackTheSame) {
  // The texts imitate syntax of the two formats: slashes as in category paths, a format name in
  // brackets, arrows as in matching answers, and percent signs that look like weights, as %50%
  // does.
  const std::vector<QuestionRecord> cases = {
      question("/LEADING", "1", "A name that starts with a slash", "", "T"),
      question("A//B/", "1", "Slashes inside and at the end", "", "F"),
      question("PREFIX", "1", "[html] is not a format here", "", "T"),
      question("PREFIX", "2", "[plain]", "<b>not bold</b> &amp; ", "C", {"[html]x", "a  b", " lead"}),
      question("EMPTY", "1", "", "only line 2", "T"),
      question("ENTITY", "1", "&nbsp; &lt; typed as text", "tab\there", "F"),
      question("SPACES", "3", " a   lead", "  b", "", {"x y", "", ""}),
      question("PREFIX", "2", "[HTML] in capitals", "", "A", {"[Moodle]y", "[plain]", "z"}),
      question("ARROW", "2", "Which reaction?", "", "B", {"H2 + O2 -> H2O", "%50% off", "=> -> <-"}),
      question("PERCENT", "2", "Percent first", "", "A", {"%100% sure", "%0%", "50%"}),
      question("PERCENT", "3", "Percent first", "", "", {"%50%", "", ""}),
      question("EMPTY", "2", "An empty choice", "", "A", {"x", "", "z"}),
      question("HTML", "2", "<b>x</b> & 1 > 0", "&eacute;", "B", {"<i>", "&amp;", "a<b"}),
  };
  std::vector<NumberedRecord> numbered;
  for (size_t i = 0; i < cases.size(); ++i) numbered.push_back({static_cast<int>(i) + 1, cases[i]});
  // Both writers get the same list, so one check at the end covers what either of them left out.
  std::vector<SkippedQuestion> skipped;
  EXPECT_EQ(back(write_moodle_xml(numbered, skipped), true), cases);
  EXPECT_EQ(back(write_gift(numbered, skipped), false), cases);
  EXPECT_TRUE(skipped.empty());
}

// A blank's leading spaces are the user's (only trailing ones are padding);
// Moodle XML keeps them. GIFT's own syntax puts spaces around answers, so
// it cannot.
TEST(InterchangeRoundTrip, BlanksThatStartWithASpaceComeBackThroughXml) {
  const std::vector<QuestionRecord> cases = {
      question("SPACES", "3", "One blank", "", "", {" sun", "", ""}),
      question("SPACES", "3", "Three blanks", "", "", {"  two", " b", "c"}),
  };
  std::vector<NumberedRecord> numbered;
  for (size_t i = 0; i < cases.size(); ++i) numbered.push_back({static_cast<int>(i) + 1, cases[i]});
  std::vector<SkippedQuestion> skipped;
  EXPECT_EQ(back(write_moodle_xml(numbered, skipped), true), cases);
}

TEST(InterchangeRoundTrip, BracesInAClozeTextStayText) {
  std::vector<NumberedRecord> numbered = {
      {1, question("CLOZE", "3", "Sets {1, 2} and {1:SA:=x} stay {", "} as typed", "", {"one", "t}w{o", "th#r~ee"})},
  };
  std::vector<SkippedQuestion> skipped;
  EXPECT_EQ(back(write_moodle_xml(numbered, skipped), true), std::vector<QuestionRecord>{numbered[0].record});
}

}  // namespace
