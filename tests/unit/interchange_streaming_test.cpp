// What reading a file as it goes must not change: a Moodle XML file is parsed
// where it lies (the parse writes over its bytes), yet every question keeps
// the line the file gives it; a GIFT file is read block by block, yet a bad
// byte anywhere refuses the whole file before any question is read.
#include <gtest/gtest.h>

#include "interchange/gift_reader.h"
#include "interchange/import_plan.h"
#include "interchange/moodle_xml_reader.h"

using namespace testbank;

namespace {

// Text the parse rewrites before each question: a name ended by a line end,
// CR LF line ends, entities that decode to line ends, a comment.
const std::string kRewritten =
    "<?xml version=\"1.0\"?>\r\n<quiz>\r\n"
    "<question\ntype=\"category\"><category><text>$course$/top/A</text></category></question>\r\n"
    "<question type=\"essay\"><name><text>a&#10;b&#10;c</text></name>\n"
    "<questiontext format=\"html\"><text>x&#13;&#10;y\r\nz</text></questiontext></question>\n"
    "<question\n\ntype=\"matching\"><name\n><text>m</text></name></question>\n"
    "<!-- a\r\nb -->\n";

TEST(StreamedImport, XmlQuestionsKeepTheirLinesWhenTheParseWritesOverTheFile) {
  auto plan = plan_import(
      read_moodle_xml(kRewritten + "<question type=\"numerical\"><name><text>n</text></name></question>\n</quiz>\n"),
      std::nullopt);
  ASSERT_EQ(plan.size(), 3u);
  EXPECT_EQ(plan[0].line, 5);
  EXPECT_EQ(plan[1].line, 8);
  EXPECT_EQ(plan[2].line, 14);
  EXPECT_EQ(plan[2].refusal, "numerical questions cannot be kept");
  try {
    read_moodle_xml(kRewritten + "<question type=\"truefalse\">\n</wrong>\n</quiz>\n");
    ADD_FAILURE() << "read as XML";
  } catch (const FormatError& e) {
    EXPECT_EQ(e.line, 15);
  }
}

TEST(StreamedImport, ABadByteAnywhereInAGiftFileIsFoundBeforeAnyQuestionIsRead) {
  const std::vector<std::pair<std::string, std::pair<int, const char*>>> cases = {
      {"::a::open {=a\n\n::b::fine {T}\n\n::c::caf\xE9 {T}\n", {5, "not a UTF-8 text file"}},
      {"::a::a } alone\n\n" + std::string("::b::zero\0 {T}\n", 15), {3, "not a text file (it holds NUL bytes)"}},
  };
  for (const auto& [gift, expected] : cases) {
    SCOPED_TRACE(expected.second);
    std::vector<ImportItem> seen;
    try {
      read_gift(gift, [&](ImportItem&& item) { seen.push_back(std::move(item)); });
      ADD_FAILURE() << "read as GIFT";
    } catch (const FormatError& e) {
      EXPECT_EQ(e.line, expected.first);
      EXPECT_STREQ(e.what(), expected.second);
    }
    EXPECT_TRUE(seen.empty());
  }
}

}  // namespace
