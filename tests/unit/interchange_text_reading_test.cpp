// Question text without markup is read without the HTML parser: it must come
// out exactly as the parser gives it. A Moodle XML file must be UTF-8
// throughout, whatever pugixml lets through; and its feedback, wherever it
// stands among a question's elements, is warned of as dropped.
#include <gtest/gtest.h>

#include "base/cp437.h"
#include "interchange/bank_text.h"
#include "interchange/import_plan.h"
#include "interchange/moodle_xml_reader.h"
#include "interchange/rich_text.h"

using namespace testbank;

namespace {

// Writes a text as decimal code points, so that U"a\r" gives "97 13 ". Control characters and
// look-alikes can then be told apart in a failure message.
std::string code_points(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) out += std::to_string(static_cast<unsigned long>(c)) + " ";
  return out;
}

// An empty <span> changes nothing a browser shows, but sends the text
// through the parser; so does an entity.
TEST(HtmlText, TextWithoutMarkupReadsAsTheParserReadsIt) {
  // Both sides of each comparison come from the code under test, so a new case needs no expected
  // value. The zero character is added on its own because a string built from a literal would end
  // at it.
  const std::u32string cases[] = {
      U"",
      U"Plain words, and \"quotes\" > 'signs'; #=~{}",
      U"  spaces\tand tabs around  ",
      U"a\r\nb\rc\n\rd\r",
      U"\r",
      U"caf\u00E9 \u00A0 na\u0308ive \u4E2D\u6587 \u2028 \u202E \uFEFF \uE000 \uFDCF",
      U"C1 controls \u0080 \u0085 \u009F",
      U"noncharacters \uFDD0 \uFDEF \uFFFE \uFFFF \U0001FFFE \U0010FFFD",
      U"stand-ins \U0010FF00 \U0010FF41 \U0010FFF0 \U0010FFF2 \U0010FFFF",
      U"astral \U0001F600",
      std::u32string(U"controls ") + char32_t{0} + U"\x01\x08\x0B\x0C\x1B\x7F",
      std::u32string(U"marks") + kBreakMark + U" " + kBlockMark + kHardSpace + U" " + char32_t{0xA0},
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(code_points(text));
    EXPECT_EQ(code_points(html_to_text(text)), code_points(html_to_text(text + U"<span></span>")));
    // The added entity decodes to a single & at the end, which is taken off again before the
    // comparison. The check for an empty result comes first because pop_back on an empty string is
    // undefined.
    std::u32string parsed = decode_entities(text + U"&amp;");
    ASSERT_FALSE(parsed.empty());
    parsed.pop_back();
    EXPECT_EQ(code_points(decode_entities(text)), code_points(parsed));
  }
  // The two functions have to agree: a text shows nothing exactly when collapsing its white space
  // leaves it empty. The last case, with an x in it, covers the other answer.
  for (const std::u32string& text : {std::u32string(U" \t\r\n"), std::u32string{kBreakMark, U' ', kBreakMark},
                                     std::u32string{kHardSpace}, std::u32string{kBlockMark}, std::u32string(U" x ")})
    EXPECT_EQ(shows_nothing(text), collapse_white_space(text).empty()) << code_points(text);
  // CR LF becomes one line end, not two, and a CR alone becomes one as well, even as the last
  // character.
  EXPECT_EQ(html_to_text(U"a\r\nb\rc\r"), U"a\nb\nc\n");
  EXPECT_EQ(decode_entities(U"1 < 2"), U"1 < 2");
}

TEST(HtmlText, EachCharacterBecomesItsCodePage437ByteOrNone) {
  for (char32_t c = 0; c < 0x2600; ++c) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    char32_t bad = 0;
    // The leading 'a' shows that the text before the character is kept, and that bad names the
    // character at fault, not the first one.
    auto bytes = unicode_to_cp437_text(std::u32string{U'a', c}, bad);
    // A negative result means that the character has no byte.
    int byte = unicode_to_cp437(c);
    ASSERT_EQ(bytes.has_value(), byte >= 0);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    if (bytes) EXPECT_EQ(*bytes, (std::string{'a', static_cast<char>(byte)}));
    else EXPECT_EQ(static_cast<unsigned>(bad), static_cast<unsigned>(c));
  }
}

TEST(XmlReading, AFileThatIsNotUtf8IsRefusedWhole) {
  const std::string question =
      "<question type=\"truefalse\"><questiontext><text>T</text></questiontext>"
      "<answer fraction=\"100\"><text>true</text></answer></question>";
  // In order: a lead byte with nothing valid after it, another one, a surrogate (U+D800), an
  // overlong form of '.', a value past U+10FFFF, and a continuation byte with no lead.
  for (std::string bad : {"\xE9", "\xC3", "\xED\xA0\x80", "\xC0\xAE", "\xF4\x90\x80\x80", "\x80"}) {
    SCOPED_TRACE(code_points(std::u32string(bad.begin(), bad.end())));
    std::string xml = "<?xml version=\"1.0\"?>\n<quiz>\n" + question + "\n<!-- " + bad + " -->\n</quiz>\n";
    try {
      read_moodle_xml(xml);
      ADD_FAILURE() << "read as Moodle XML";
    } catch (const FormatError& e) {
      EXPECT_EQ(e.line, 1);
      EXPECT_STREQ(e.what(), "not a UTF-8 text file");
    }
  }
  // Valid sequences of two and four bytes in the same kind of place are accepted, and the comment
  // adds no question.
  EXPECT_EQ(read_moodle_xml("<quiz>\n<!-- caf\xC3\xA9 \xF0\x9F\x98\x80 -->\n" + question + "</quiz>").size(), 1u);
}

TEST(XmlReading, FeedbackAnywhereInAQuestionIsWarnedOfAsDropped) {
  const std::string right = "<answer fraction=\"100\"><text>true</text></answer>";
  // Feedback of white space alone does not count, but a hint does even when its text is empty.
  // Kinds are judged separately: an empty general feedback does not hide a correct feedback that
  // has text.
  const std::vector<std::pair<std::string, bool>> cases = {
      {right, false},
      {"<generalfeedback><text>Good.</text></generalfeedback>" + right, true},
      {right + "<incorrectfeedback><text>&lt;b&gt;</text></incorrectfeedback>", true},
      {right + "<correctfeedback><text> \n\t</text></correctfeedback><partiallycorrectfeedback/>", false},
      // Only the first of a kind is read, as Moodle reads it.
      {right + "<generalfeedback><text></text></generalfeedback><generalfeedback><text>x</text></generalfeedback>",
       false},
      {right + "<generalfeedback><text></text></generalfeedback><correctfeedback><text>x</text></correctfeedback>",
       true},
      {right + "<hint><text></text></hint>", true},
      {"<answer fraction=\"100\"><text>true</text><feedback><text>Yes</text></feedback></answer>", true},
      {"<answer fraction=\"100\"><text>true</text><feedback><text>  </text></feedback></answer>", false},
      {right + "<answer fraction=\"0\"><text>false</text><feedback><text>\xC3\xA9</text></feedback></answer>",
       true},
  };
  for (const auto& [parts, warned] : cases) {
    SCOPED_TRACE(parts);
    // The file has no category, so the database name is passed in.
    auto plan = plan_import(read_moodle_xml("<quiz><question type=\"truefalse\"><questiontext><text>T</text>"
                                            "</questiontext>" + parts + "</question></quiz>"),
                            std::string("HISTORY"));
    ASSERT_EQ(plan.size(), 1u);
    ASSERT_TRUE(plan[0].record) << plan[0].refusal;
    // The whole list is compared, so a second warning would fail the case too.
    EXPECT_EQ(plan[0].warnings, warned ? std::vector<std::string>{"feedback dropped"} : std::vector<std::string>{});
  }
}

}  // namespace
