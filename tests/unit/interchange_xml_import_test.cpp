// Hand-written Moodle XML read into question records: what is stored, every
// reason a question is refused at its element's line, files that are not
// Moodle XML, and entities that would reach outside the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include "interchange/import_plan.h"
#include "interchange/moodle_xml_reader.h"

using namespace testbank;

namespace {

std::vector<PlannedQuestion> plan_xml(const std::string& body) {
  return plan_import(read_moodle_xml("<?xml version=\"1.0\"?>\n<quiz>\n" + body + "</quiz>\n"), std::nullopt);
}

// The type also serves as the name. The text goes into CDATA, so its tags and entities reach the
// HTML reader as written, and it must not contain "]]>". The question takes one line as long as
// text and rest hold no line ends.
std::string question(const std::string& type, const std::string& text, const std::string& rest = "") {
  return "<question type=\"" + type + "\"><name><text>" + type + "</text></name>"
         "<questiontext format=\"html\"><text><![CDATA[" + text + "]]></text></questiontext>" + rest +
         "</question>\n";
}

// Unlike the question text, the answer text is not in CDATA, so the caller has to escape it for
// XML. With no feedback given, the element is left out and not written empty.
std::string answer(const std::string& fraction, const std::string& text, const std::string& feedback = "") {
  return "<answer fraction=\"" + fraction + "\"><text>" + text + "</text>" +
         (feedback.empty() ? "" : "<feedback><text>" + feedback + "</text></feedback>") + "</answer>";
}

// The last part of the path becomes the database name. plan_xml passes no name of its own, so its
// questions need this in front of them.
const std::string kCategory =
    "<question type=\"category\"><category><text>$course$/top/Default/HISTORY</text></category></question>\n";

TEST(XmlImport, EachKindIsStoredAsTheFormStoresIt) {
  // The answer &amp;lt;Augustus&amp;gt; is decoded twice: XML turns it into &lt;Augustus&gt;, and
  // reading that as HTML gives <Augustus>.
  auto plan = plan_xml(
      kCategory + question("description", "<p>Rome&nbsp; and Greece.</p>") +
      question("truefalse", "<p>Rome was built<br/>in a day.</p>", answer("0", "true") + answer("100", "false", "No!")) +
      question("multichoice", "Who &amp; when?",
               answer("0", "Caesar") + answer("100.0000000", "&amp;lt;Augustus&amp;gt;") + answer("0", "Nero")) +
      question("shortanswer", "The first emperor: ____", answer("100", " Augustus ") + answer("100", "Octavian")) +
      question("cloze", "<p>{1:SHORTANSWER:=Romulus~%0%Remus} and {1:SA:%100%Remus\\}} were twins.</p>") +
      question("cloze", "Founded in {:SHORTANSWER:=753 BC#yes} by {1:MW:=Romulus}"));
  // Six questions give five plans, because the description becomes the data line of the true/false
  // question after it. The category takes no place in the plan either.
  ASSERT_EQ(plan.size(), 5u);
  // This has to come before the records are dereferenced below, since a refused question has none.
  for (const auto& p : plan) ASSERT_TRUE(p.record) << p.line << ": " << p.refusal;
  const auto& tf = *plan[0].record;
  // Stored fields are padded with spaces to a fixed width: ten characters here, four for the
  // answer and the type.
  EXPECT_EQ(tf.database_name, "HISTORY   ");
  // The non-breaking space becomes an ordinary one and is not merged with the space after it, so
  // two remain.
  EXPECT_EQ(tf.data_line, fit_width("Rome  and Greece.", 72));
  EXPECT_EQ(tf.line1, fit_width("Rome was built", 72));
  EXPECT_EQ(tf.line2, fit_width("in a day.", 72));
  // The answer with the weight 100 is the one whose text is "false", hence F.
  EXPECT_EQ(tf.answer, "F   ");
  EXPECT_EQ(tf.question_type, "1   ");
  EXPECT_EQ(plan[0].warnings, std::vector<std::string>{"feedback dropped"});
  const auto& mc = *plan[1].record;
  EXPECT_EQ(mc.line1, fit_width("Who & when?", 72));
  EXPECT_EQ(mc.choice_b, fit_width("<Augustus>", 20));
  // The letter comes from the position of the right choice, here the second. Its weight is written
  // 100.0000000, so weights are not compared as text.
  EXPECT_EQ(mc.answer, "B   ");
  EXPECT_EQ(mc.data_line, std::string(72, ' ')) << "a description gives only the question right after it";
  // The space before the answer is kept, as a bank's own blank that starts
  // with a space comes back; the one after it is padding.
  EXPECT_EQ(plan[2].record->blank1, fit_width(" Augustus", 20));
  EXPECT_EQ(plan[2].warnings, std::vector<std::string>{"other right answers dropped, \" Augustus\" kept"});
  const auto& cloze = *plan[3].record;
  // A blank shows as five underscores in the line, and its right answer goes to the blank field
  // with the same number.
  EXPECT_EQ(cloze.line1, fit_width("_____ and _____ were twins.", 72));
  // In =Romulus~%0%Remus the equals sign marks the right answer, and %0% marks a wrong one, which
  // is not stored.
  EXPECT_EQ(cloze.blank1, fit_width("Romulus", 20));
  // %100% marks a right answer just as = does, and the escaped \} becomes a plain brace instead of
  // closing the blank.
  EXPECT_EQ(cloze.blank2, fit_width("Remus}", 20));
  EXPECT_EQ(cloze.question_type, "3   ");
  EXPECT_EQ(plan[4].record->line1, fit_width("Founded in _____ by", 72)) << "blocks at the end go";
  // The part after # is feedback: it is cut from the answer and leads to the warning checked next.
  EXPECT_EQ(plan[4].record->blank1, fit_width("753 BC", 20));
  EXPECT_EQ(plan[4].warnings, std::vector<std::string>{"feedback dropped"});
}

// Question HTML as Moodle's editor writes it and a browser shows it.
TEST(XmlImport, HtmlIsReadAsABrowserShowsIt) {
  auto plan = plan_xml(
      kCategory +
      question("truefalse", "<p></p><p>&nbsp;</p><p>&Gamma; &Theta; &Phi; &delta; &epsilon; &phi; &tau; &fnof; "
                            "&cap; &equiv; &asymp; &#x3C0;</p>", answer("100", "true")) +
      question("truefalse", "<br>After a break<br>line two<p></p>", answer("100", "true")) +
      question("truefalse", "Caf" "e\xCC\x81 au lait", answer("100", "true")) +
      question("truefalse", "<p>See <img src=\"@@PLUGINFILE@@/a.png\"></p>", answer("100", "true")) +
      question("truefalse", "&euro; 5", answer("100", "true")) +
      question("truefalse", "q\xCC\x81", answer("100", "true")));
  ASSERT_EQ(plan.size(), 6u);
  // The last two questions are meant to be refused, so the loop stops before them.
  for (size_t i = 0; i < 4; ++i) ASSERT_TRUE(plan[i].record) << plan[i].line << ": " << plan[i].refusal;
  // These are the code page 437 bytes of the symbols in the order they were written; the last,
  // 0xE3, is pi from a numeric reference. The empty paragraph and the one with just a non-breaking
  // space take up no line.
  EXPECT_EQ(plan[0].record->line1, fit_width("\xE2 \xE9 \xE8 \xEB \xEE \xED \xE7 \x9F \xEF \xF0 \xF7 \xE3", 72));
  EXPECT_EQ(plan[0].record->line2, std::string(72, ' '));
  EXPECT_EQ(plan[1].record->line1, fit_width("After a break", 72));
  EXPECT_EQ(plan[1].record->line2, fit_width("line two", 72));
  // The e and the combining accent after it are joined into one character, which has the byte
  // 0x82.
  EXPECT_EQ(plan[2].record->line1, fit_width("Caf\x82 au lait", 72));
  // The space that stood before the image is indistinguishable from padding once the image is
  // gone.
  EXPECT_EQ(plan[3].record->line1, fit_width("See", 72));
  EXPECT_EQ(plan[3].warnings, std::vector<std::string>{"image dropped"});
  EXPECT_EQ(plan[4].refusal, "line 1 holds '\xE2\x82\xAC' (U+20AC EURO SIGN), which code page 437 cannot hold");
  // No single character exists for q with an acute accent, so the accent is left by itself and
  // refused. The message gives its code and name without showing it in quotes, unlike the euro
  // sign above.
  EXPECT_EQ(plan[5].refusal, "line 1 holds U+0301 COMBINING ACUTE ACCENT, which code page 437 cannot hold");
}

TEST(XmlImport, AnyChoiceNumberingIsRead) {
  std::string body = kCategory;
  // Numbering is a matter of display. Whatever style is named, or none, the third choice has to be
  // stored as C.
  for (const char* numbering : {"abc", "ABCD", "123", "iii", "IIII", "none", "ABC", ""})
    body += question("multichoice", numbering,
                     std::string("<single>true</single><answernumbering>") + numbering + "</answernumbering>" +
                         answer("0", "a") + answer("0", "b") + answer("100", "c"));
  for (const auto& p : plan_xml(body)) {
    SCOPED_TRACE(p.line);
    ASSERT_TRUE(p.record) << p.refusal;
    EXPECT_EQ(p.record->answer, "C   ");
  }
}

TEST(XmlImport, EveryRefusalNamesItsReasonAtTheElementsLine) {
  // An empty reason means that the question is accepted, as with "True" in capitals. The 80
  // letters are fewer than two lines hold but have no space to break at. Choices that show
  // nothing, such as <b></b>, are not counted, so three answers can make one choice.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {question("numerical", "Pi?", answer("100", "3.14")), "numerical questions cannot be kept"},
      {question("matching", "Pair"), "matching questions cannot be kept"},
      {question("essay", "Write"), "essay questions cannot be kept"},
      {question("multichoice", "Pick", answer("100", "a") + answer("0", "b")),
       "multiple choice needs exactly three choices, this one has 2"},
      {question("multichoice", "Pick", answer("100", "a") + answer("100", "b") + answer("0", "c")),
       "multiple choice needs exactly one right answer, this one has 2"},
      {question("multichoice", "Pick", answer("50", "a") + answer("50", "b") + answer("0", "c")),
       "partial credit (a weight of 50%) cannot be kept"},
      {question("multichoice", "Pick", answer("33.33333", "a") + answer("100", "b") + answer("0", "c")),
       "partial credit (a weight of 33.33333%) cannot be kept"},
      {question("multichoice", "Pick", answer("-50", "a") + answer("100", "b") + answer("0", "c")),
       "partial credit (a weight of -50%) cannot be kept"},
      {question("multichoice", "Pick", answer("100", "a") + answer("0", "") + answer("0", "&lt;b&gt;&lt;/b&gt;")),
       "multiple choice needs exactly three choices, this one has 1"},
      {question("truefalse", std::string(80, 'x'), answer("100", "true")),
       "the question text does not fit two lines of 72 characters"},
      {question("truefalse", "ok", answer("100", "True")) , ""},
      {question("truefalse", "ok", answer("100", "yes")),
       "the right answer of a true/false question is neither true nor false"},
      {question("shortanswer", "Name", answer("100", std::string(21, 'y'))), "blank 1 is longer than 20 characters"},
      {question("cloze", "A {1:MULTICHOICE:=a~b} B"), "a cloze question with a MULTICHOICE part cannot be kept"},
      {question("cloze", "{1:SA:=a} {1:SA:=b} {1:SA:=c} {1:SA:=d}"), "a question can hold three blanks, this one has 4"},
      {question("truefalse", "\xE2\x82\xAC 5", answer("100", "true")),
       "line 1 holds '\xE2\x82\xAC' (U+20AC EURO SIGN), which code page 437 cannot hold"},
  };
  std::string body = kCategory;
  for (const auto& c : cases) body += c.first;
  auto plan = plan_xml(body);
  // Refused questions keep their place in the plan. The equal sizes also let the loop below index
  // both lists with i.
  ASSERT_EQ(plan.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].second);
    EXPECT_EQ(plan[i].line, 4 + static_cast<int>(i));
    EXPECT_EQ(plan[i].refusal, cases[i].second);
    // A plan has either a record or a reason for refusal, not both.
    EXPECT_EQ(plan[i].record != nullptr, cases[i].second.empty());
  }
}

TEST(XmlImport, AFileThatIsNotMoodleXmlIsRefusedWholeWithItsLine) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"<?xml version=\"1.0\"?>\n<quiz>\n<question type=\"truefalse\">\n</quiz>\n", 4},
      {"<?xml version=\"1.0\"?>\n<other/>\n", 1},
      {"<quiz>\n</quiz>\n", 1},
      {"", 1},
      {std::string("<quiz>\0</quiz>", 14), 1},
  };
  for (const auto& [xml, line] : cases) {
    SCOPED_TRACE(xml);
    try {
      read_moodle_xml(xml);
      ADD_FAILURE() << "read as Moodle XML";
    } catch (const FormatError& e) {
      EXPECT_EQ(e.line, line) << e.what();
    }
  }
}

TEST(XmlImport, EntitiesDeclaredInTheFileAreNeverLoaded) {
  char path[] = "/tmp/xxe-XXXXXX";
  // mkstemp writes the name it chose over the X's, so path has to be a writable array, and it
  // holds the real name only after this call.
  int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "SECRET", 6), 6);
  ::close(fd);
  std::string xml = std::string("<?xml version=\"1.0\"?>\n<!DOCTYPE quiz [<!ENTITY xxe SYSTEM \"file://") + path +
                    "\"> <!ENTITY big \"LOUD\">]>\n<quiz>" + kCategory +
                    question("truefalse", "x &xxe; &big; y", answer("100", "true")) + "</quiz>";
  ::unlink(path);
  // Declared outside the try block so that the checks after it can use the plan when the file is
  // accepted.
  std::vector<PlannedQuestion> plan;
  try {
    plan = plan_import(read_moodle_xml(xml), std::nullopt);
  } catch (const FormatError&) {
    return;  // refusing the file whole is as safe
  }
  ASSERT_EQ(plan.size(), 1u);
  ASSERT_TRUE(plan[0].record);
  EXPECT_EQ(plan[0].record->line1.find("SECRET"), std::string::npos);
  EXPECT_EQ(plan[0].record->line1.find("LOUD"), std::string::npos);
}

}  // namespace
