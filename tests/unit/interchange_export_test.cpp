// What export writes for each kind: the GIFT lines and the Moodle XML
// elements the formats' readers expect, and the records left out.
#include <gtest/gtest.h>

#include "interchange/gift_writer.h"
#include "interchange/moodle_xml_writer.h"

using namespace testbank;

namespace {

// Builds a record by position and passes it through the file encoding and back, so the writers get
// fields as decoding returns them, not as typed in the test. The answer goes between the choices
// and the blanks.
NumberedRecord stored(int n, const std::string& name, const std::string& kind, const std::string& data,
                      const std::string& line1, const std::string& line2, const std::string& answer,
                      std::array<std::string, 3> choices, std::array<std::string, 3> blanks) {
  QuestionRecord r{name, kind, data, line1, line2, choices[0], choices[1], choices[2], answer,
                   blanks[0], blanks[1], blanks[2]};
  return {n, decode_record(encode_record(r))};
}

// Number 3 is left out on purpose of the sequence, so a title that used the position instead of
// the record number would show up. The last two are there to be skipped: two blanks by GIFT, and
// no kind by both formats.
const std::vector<NumberedRecord> kBank = {
    stored(1, "MATH", "1", "Facts", "2 + 2 = 4", "", "T", {}, {}),
    stored(2, "MATH", "2", "", "Pick: {one}", "or two", "C", {"a~", "b", "c#"}, {}),
    stored(4, "WORDS", "3", "", "A ____ day", "", "", {}, {"sunny", "", ""}),
    stored(5, "WORDS", "3", "", "__ and __", "", "", {}, {"salt", "pepper", ""}),
    stored(6, "WORDS", "", "", "saved without a kind", "", "", {}, {}),
};

TEST(InterchangeExport, GiftHasACategoryPerNameADescriptionPerDataLineAndOneLinePerQuestion) {
  std::vector<SkippedQuestion> skipped;
  // The data line becomes a description ahead of its question. The two text lines are joined by a
  // written \n, and the characters GIFT gives a meaning to (= : { } ~ #) are escaped. A lone blank
  // goes in a block at the end, with the underscores left in the text.
  EXPECT_EQ(write_gift(kBank, skipped),
            "// Questions exported by testbank from TESTS.REC\n\n"
            "$CATEGORY: $course$/top/MATH\n\n"
            "::MATH-1 data::Facts\n\n"
            "::MATH-1::2 + 2 \\= 4 {T}\n\n"
            "::MATH-2::Pick\\: \\{one\\}\\nor two {~a\\~ ~b =c\\#}\n\n"
            "$CATEGORY: $course$/top/WORDS\n\n"
            "::WORDS-4::A ____ day {=sunny}\n\n");
  // Skipped records are reported in bank order, 5 and then 6.
  ASSERT_EQ(skipped.size(), 2u);
  EXPECT_EQ(skipped[0].reason, "fill in the blanks with 2 blanks cannot be written in GIFT: export it with --format xml");
  EXPECT_EQ(skipped[0].title, "WORDS-5");
  EXPECT_EQ(skipped[1].reason, "the question was saved without a kind");
}

TEST(InterchangeExport, AShortAnswerWithAnArrowIsLeftToXml) {
  // "=a->b" is a pair of a matching question to every GIFT reader.
  std::vector<SkippedQuestion> skipped;
  // With its one question skipped, the file holds no category line either: a category is not
  // written for a name that has nothing to export.
  EXPECT_EQ(write_gift({stored(3, "MAP", "3", "", "Where to?", "", "", {}, {"x->y", "", ""})}, skipped),
            "// Questions exported by testbank from TESTS.REC\n\n");
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_EQ(skipped[0].reason, "a blank holding '->' reads as matching in GIFT: export it with --format xml");
}

TEST(InterchangeExport, MoodleXmlNamesEveryKindAsMoodleDoes) {
  std::vector<SkippedQuestion> skipped;
  // The same bank as for GIFT, checked by parts. The two-blank record is kept here as a cloze
  // question, its answers placed after the text rather than in the gaps.
  const std::string xml = write_moodle_xml(kBank, skipped);
  for (const char* part : {
           "<question type=\"category\">\n    <category>\n      <text>$course$/top/MATH</text>",
           "<question type=\"description\">\n    <name>\n      <text>MATH-1 data</text>",
           "<question type=\"truefalse\">",
           "<answer fraction=\"100\" format=\"moodle_auto_format\">\n      <text>true</text>",
           "<answer fraction=\"0\" format=\"moodle_auto_format\">\n      <text>false</text>",
           "<text>Pick: {one}&lt;br&gt;or two</text>",
           "<single>true</single>\n    <shuffleanswers>0</shuffleanswers>\n    <answernumbering>ABCD</answernumbering>",
           "<answer fraction=\"100\" format=\"html\">\n      <text>c#</text>",
           "<question type=\"shortanswer\">",
           "<question type=\"cloze\">",
           "<text>__ and __ {1:SHORTANSWER:=salt} {1:SHORTANSWER:=pepper}</text>",
       })
    EXPECT_NE(xml.find(part), std::string::npos) << part;
  ASSERT_EQ(skipped.size(), 1u) << "XML holds every kind with answers";
  // Record 6 has no kind, so no element could hold it.
  EXPECT_EQ(skipped[0].number, 6);
}

}  // namespace
