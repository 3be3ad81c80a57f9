// Hand-written GIFT read into question records: what is stored, byte for
// byte; every reason a question is refused, at the line it starts on; and
// the files that are not GIFT at all.
#include <gtest/gtest.h>

#include "interchange/gift_reader.h"
#include "interchange/import_plan.h"

using namespace testbank;

namespace {

// Runs both steps of an import: read_gift throws for a file it cannot take, while plan_import
// keeps going and notes a refusal with each question. A name, when given, replaces those from the
// categories.
std::vector<PlannedQuestion> plan_gift(const std::string& gift, std::optional<std::string> name = {}) {
  return plan_import(read_gift(gift), name);
}

// Builds the expected record, passed through the encoding and back so that its fields have the
// stored form and whole records can be compared with ==.
QuestionRecord stored(const std::string& name, const std::string& kind, const std::string& data,
                      const std::string& line1, const std::string& line2,
                      std::array<std::string, 3> choices, const std::string& answer,
                      std::array<std::string, 3> blanks) {
  QuestionRecord r{name, kind, data, line1, line2, choices[0], choices[1], choices[2], answer,
                   blanks[0], blanks[1], blanks[2]};
  return decode_record(encode_record(r));
}

// The questions run from plain text to HTML, with a gap in mid-sentence and a question without a
// title, and each must end as a full record.
TEST(GiftImport, EachKindIsStoredAsTheFormStoresIt) {
  auto plan = plan_gift(
      "// a comment line\n"
      "$CATEGORY: $course$/top/Science/PHYSICS\n"
      "\n"
      "::intro::These questions are about light.\n"
      "\n"
      "::q1:: Light is\n  a wave. {TRUE}\n"
      "\n"
      "::q2::[html]<p>Which is <b>fastest</b>?</p><p>Pick one.</p>{\n"
      "  ~sound\n  =light#yes!\n  ~a   snail\n}\n"
      "\n"
      "::q3::The {=sun =Sun} rises in the east.\n"
      "\n"
      "Caf\u00e9 au lait is a drink\\: mostly milk\\nand some coffee. {F}\n");
  // Five items make four questions, as the description is taken up as the data line of q1.
  ASSERT_EQ(plan.size(), 4u);
  for (const auto& p : plan) ASSERT_TRUE(p.record) << p.line << ": " << p.refusal;
  // The line break and the indent after it shrink to one space.
  EXPECT_EQ(*plan[0].record, stored("PHYSICS", "1", "These questions are about light.", "Light is a wave.", "",
                                    {}, "T", {}));
  // The end of a paragraph starts the second line, tags go, and runs of spaces shrink to one.
  EXPECT_EQ(*plan[1].record, stored("PHYSICS", "2", "", "Which is fastest?", "Pick one.",
                                    {"sound", "light", "a snail"}, "B", {}));
  // The gap is marked where the answer block stood. One blank holds one answer, so the first right
  // one is kept and the other is reported in a warning.
  EXPECT_EQ(*plan[2].record, stored("PHYSICS", "3", "", "The _____ rises in the east.", "", {}, "", {"sun"}));
  EXPECT_EQ(*plan[3].record, stored("PHYSICS", "1", "", "Caf\x82 au lait is a drink: mostly milk",
                                    "and some coffee.", {}, "F", {}));
  EXPECT_EQ(plan[1].warnings, std::vector<std::string>{"feedback dropped"});
  EXPECT_EQ(plan[2].warnings, std::vector<std::string>{"other right answers dropped, \"sun\" kept"});
  // The line is where the question starts, its title line, not where its answers are.
  EXPECT_EQ(plan[1].line, 9);
  EXPECT_EQ(plan[3].ordinal, 4);
}

TEST(GiftImport, ChoicesAsMoodleWritesThem) {
  // Each choice may name its own format; a '~' makes the block multiple
  // choice even when a choice holds an arrow.
  auto plan = plan_gift(
      "$CATEGORY: $course$/top/CHEM\n\n"
      "::f::[html]<p>Pick</p>{\n\t=[moodle]Red#[html]<p>ok</p>\n\t~[html]<p>Blue &amp; gold</p>\n\t~[plain]<b>\n}\n\n"
      "::r::Which reaction?{\n\t=H2 + O2 -> H2O\n\t~H2O -> H2\n\t~none\n}\n");
  ASSERT_EQ(plan.size(), 2u);
  for (const auto& p : plan) ASSERT_TRUE(p.record) << p.line << ": " << p.refusal;
  // A choice marked [plain] keeps "<b>" as text, while the HTML choices lose their tags and have
  // &amp; decoded.
  EXPECT_EQ(*plan[0].record, stored("CHEM", "2", "", "Pick", "", {"Red", "Blue & gold", "<b>"}, "A", {}));
  EXPECT_EQ(*plan[1].record, stored("CHEM", "2", "", "Which reaction?", "", {"H2 + O2 -> H2O", "H2O -> H2", "none"},
                                    "A", {}));
}

TEST(GiftImport, ALongTextIsWrappedAtAWordIntoTwoLines) {
  // Gives n words with single spaces between, 5n - 1 characters; n must be at least 1.
  auto words = [](int n) {
    std::string text = "word";
    while (--n) text += " word";
    return text;
  };
  // 14 words fill 69 characters, a 15th would make 74.
  auto plan = plan_gift("$CATEGORY: X\n\n" + words(20) + " {T}\n");
  ASSERT_TRUE(plan[0].record);
  EXPECT_EQ(plan[0].record->line1, fit_width(words(14), 72));
  // The first line takes 14 words, so the other 6 of the 20 go to the second.
  EXPECT_EQ(plan[0].record->line2, fit_width(words(6), 72));
}

// One question of the joined file, with the line it should be reported at and the whole text of
// its refusal.
struct Refusal {
  std::string gift;
  int line;
  std::string reason;
};

TEST(GiftImport, EveryRefusalNamesItsReasonAtTheQuestionsLine) {
  // 73 characters, one more than a line may hold, and no space at which to wrap.
  const std::string long72(73, 'x');
  const std::vector<Refusal> cases = {
      {"::num::Pi is {#3.14159:0.001}", 3, "numerical questions cannot be kept"},
      {"::match::Pair them {=a -> 1 =b -> 2 =c -> 3}", 5, "matching questions cannot be kept"},
      {"::essay::Write about it {}", 7, "essay questions cannot be kept"},
      {"::two::Pick {~a =b}", 9, "multiple choice needs exactly three choices, this one has 2"},
      {"::none::Pick {~a ~b ~c}", 11, "multiple choice needs exactly one right answer, this one has 0"},
      {"::both::Pick {=a =b ~c}", 13, "multiple choice needs exactly one right answer, this one has 2"},
      {"::part::Pick {~%50%a =b ~c}", 15, "partial credit (a weight of 50%) cannot be kept"},
      {"::shortpart::Name it {=%50%half}", 17, "partial credit (a weight of 50%) cannot be kept"},
      {"::long::" + long72 + "\\n" + long72 + " {T}", 19, "line 1 is longer than 72 characters"},
      {"::wrap::" + long72 + " " + long72 + " {T}", 21,
       "the question text does not fit two lines of 72 characters"},
      {"::choice::Pick {~aaaaaaaaaaaaaaaaaaaaa =b ~c}", 23, "choice A is longer than 20 characters"},
      {"::blank::Name it {=bbbbbbbbbbbbbbbbbbbbb}", 25, "blank 1 is longer than 20 characters"},
      {"::char::\u3042 is a letter {T}", 27, "line 1 holds '\u3042' (U+3042 HIRAGANA LETTER A), which code page 437 cannot hold"},
      {"::two blocks::A {=a} and B {=b}", 29, "a question with more than one answer block cannot be kept"},
      {"::third::" + std::string(3, 'x') + " {~=have been~was}", 31,
       "multiple choice needs exactly three choices, this one has 2"},
      {"::tenth::Pick {~%33.3%a =b ~c}", 33, "partial credit (a weight of 33.3%) cannot be kept"},
      {"::huge::Pick {~%999999999999999999999%a =b ~c}", 35,
       "partial credit (a weight of 999999999999999999999%) cannot be kept"},
      {"::low::Pick {~%-2147483649%a =b ~c}", 37, "partial credit (a weight of -2147483649%) cannot be kept"},
      {"::nan::Pick {~%nan%a =b ~c}", 39, "the answer weight \"nan%\" is not a number"},
      {"// a comment above\n::after comment::Pi is {#3}", 42, "numerical questions cannot be kept"},
  };
  std::string gift = "$CATEGORY: X\n";
  for (const auto& c : cases) gift += "\n" + c.gift + "\n";
  auto plan = plan_gift(gift);
  ASSERT_EQ(plan.size(), cases.size());
  // A refused question leaves no record but keeps its place in the plan, so cases and results can
  // be matched by index.
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].reason);
    EXPECT_FALSE(plan[i].record);
    EXPECT_EQ(plan[i].line, cases[i].line);
    EXPECT_EQ(plan[i].refusal, cases[i].reason);
  }
}

TEST(GiftImport, NamesComeFromTheCategoryOrFromTheNameGiven) {
  auto plan = plan_gift("::a::No category yet {T}\n\n$CATEGORY: $course$/top/ELEVENCHARS\n\n::b::x {T}\n\n"
                        "$CATEGORY: $course$/top/A//B\n\n::c::y {F}\n\n::d::A data line with no question\n");
  ASSERT_EQ(plan.size(), 4u);
  // A refusal for want of a name touches just the questions under that category; those after the
  // next category go in.
  EXPECT_EQ(plan[0].refusal, "no category names its data base (give --name NAME)");
  EXPECT_EQ(plan[1].refusal, "the category name 'ELEVENCHARS' is longer than 10 characters (give --name NAME)");
  // A doubled slash is a slash within the name, not a new level, and the name is padded to 10
  // characters.
  EXPECT_EQ(plan[2].record->database_name, "A/B       ");
  // A description with no question after it is skipped, not refused.
  EXPECT_TRUE(plan[3].skipped);
  EXPECT_EQ(plan[3].line, 11);
  // The name given serves both where there is no category and where the category is too long.
  auto named = plan_gift("::a::x {T}\n\n$CATEGORY: ELEVENCHARS\n\n::b::y {F}\n", std::string("MINE"));
  EXPECT_EQ(named[0].record->database_name, "MINE      ");
  EXPECT_EQ(named[1].record->database_name, "MINE      ");
}

// Cases published banks hold, read as Moodle's GIFT reader reads them.
TEST(GiftImport, AnswerBlocksAndTitlesAreReadAsMoodleReadsThem) {
  // Just the capital forms T, F, TRUE and FALSE make a true/false question for Moodle; t, true and
  // True are short answers, as is One without an equals sign. The slash at the end of the category
  // adds no empty part.
  auto plan = plan_gift(
      "$CATEGORY: $course$/top/Physics/\n\n"
      "How do you write the number 1? {One}\n\n"
      "::lower::Lower case {t}\n\n"
      "::word::A word {true}\n\n"
      "::cap::Capital {True}\n\n"
      "::OnlyTitle{T}\n\n"
      "::text first::Pick {a ~b =c}\n\n"
      "::near::Where? {=Nazareth =%50%Nazereth}\n");
  ASSERT_EQ(plan.size(), 7u);
  for (const auto& p : plan) ASSERT_TRUE(p.record) << p.line << ": " << p.refusal;
  const char* blanks[] = {"One", "t", "true", "True"};
  const char* texts[] = {"How do you write the number 1?", "Lower case", "A word", "Capital"};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(*plan[i].record, stored("Physics", "3", "", texts[i], "", {}, "", {blanks[i]}));
  // With no text besides the title, the title becomes the question and is no longer a title.
  EXPECT_EQ(*plan[4].record, stored("Physics", "1", "", "OnlyTitle", "", {}, "T", {}));
  EXPECT_EQ(plan[4].title, "");
  // A first choice without a mark counts as a wrong one.
  EXPECT_EQ(*plan[5].record, stored("Physics", "2", "", "Pick", "", {"a", "b", "c"}, "C", {}));
  // An answer worth half is dropped with a warning, as a full one stands beside it; when it is the
  // sole answer the question is refused.
  EXPECT_EQ(*plan[6].record, stored("Physics", "3", "", "Where?", "", {}, "", {"Nazareth"}));
  EXPECT_EQ(plan[6].warnings, std::vector<std::string>{"answers with partial credit dropped, \"Nazareth\" kept"});
}

// Text without a format prefix is in Moodle's own format, which shows HTML.
TEST(GiftImport, TextInMoodlesOwnFormatIsShownHtml) {
  auto plan = plan_gift(
      "$CATEGORY: X\n\n"
      "Plain &eacute; stays <b>raw</b> &lt; {T}\n\n"
      "[plain]Plain &eacute; <b>x</b> {T}\n\n"
      "[moodle]&amp; and &Omega; {~&lt;a&gt; ~=b ~[plain]&amp;}\n\n"
      "<img src=\"a.png\"> Look {F}\n");
  ASSERT_EQ(plan.size(), 4u);
  for (const auto& p : plan) ASSERT_TRUE(p.record) << p.line << ": " << p.refusal;
  // Unmarked text has its tags removed and its entities decoded, &eacute; becoming byte 0x82. The
  // next record, marked [plain], keeps both as typed.
  EXPECT_EQ(plan[0].record->line1, fit_width("Plain \x82 stays raw <", 72));
  EXPECT_EQ(plan[1].record->line1, fit_width("Plain &eacute; <b>x</b>", 72));
  // The format is settled for each choice: the first decodes to "<a>", while the [plain] one keeps
  // "&amp;" as five characters.
  EXPECT_EQ(*plan[2].record, stored("X", "2", "", "& and \xEA", "", {"<a>", "b", "&amp;"}, "B", {}));
  EXPECT_EQ(plan[3].record->line1, fit_width("Look", 72));
  EXPECT_EQ(plan[3].warnings, std::vector<std::string>{"image dropped"});
}

TEST(GiftImport, CategoriesAndDescriptionsThatGiveNoName) {
  auto plan = plan_gift("$CATEGORY: $course$/top/A/ /\n\n::a::x {T}\n\n$CATEGORY:\n\n::b::y {T}\n\n"
                        "::d1::first\n\n::d2::second\n\n::c::z {F}\n");
  ASSERT_EQ(plan.size(), 4u);
  // The blank last part is passed over, and A, the part before it, gives the name.
  EXPECT_EQ(plan[0].record->database_name, "A         ");
  // An empty category ends the one before it: this question does not fall back on A.
  EXPECT_EQ(plan[1].refusal, "the category \"\" has no part to name a data base (give --name NAME)");
  // A question takes one data line, from the description just before it, so the first of two in a
  // row is skipped.
  EXPECT_TRUE(plan[2].skipped);
  EXPECT_EQ(plan[2].refusal,
            "a description gives the data line of the question after it, but the next item is a description");
  EXPECT_EQ(plan[3].refusal, plan[1].refusal);
  auto named = plan_gift("$CATEGORY:\n\n::d::second\n\n::b::y {T}\n", std::string("MINE"));
  // With a name given, the description still reaches its question past the empty category.
  EXPECT_EQ(*named[0].record, stored("MINE", "1", "second", "y", "", {}, "T", {}));
}

TEST(GiftImport, EveryKindOfLineEndEndsALine) {
  // The plan read with LF is the measure for the others. One answer block stands on a line of its
  // own, so a break inside a question is tried too.
  const std::string lf = "$CATEGORY: X\n\n::a::x {T}\n\n::b::y\n{F}\n";
  auto expected = plan_gift(lf);
  ASSERT_EQ(expected.size(), 2u);
  for (std::string ends : {"\r", "\r\n"}) {
    std::string file;
    for (char c : lf) file += c == '\n' ? ends : std::string(1, c);
    auto plan = plan_gift(file);
    ASSERT_EQ(plan.size(), 2u);
    for (size_t i = 0; i < plan.size(); ++i) {
      // Both must have a record or neither, which makes the dereferences below sound.
      ASSERT_EQ(plan[i].record != nullptr, expected[i].record != nullptr);
      if (plan[i].record) {
        EXPECT_EQ(*plan[i].record, *expected[i].record);
      }
      EXPECT_EQ(plan[i].line, expected[i].line);
    }
  }
}

TEST(GiftImport, AFileThatIsNotGiftIsRefusedWholeWithItsLine) {
  // Faults of the file, not of one question, so nothing is planned. The line is that of the open
  // block's question or of the bad byte, and 1 for an empty file. The text with a NUL is given its
  // length, 12, as it would otherwise end at the NUL.
  const std::vector<std::pair<std::string, std::pair<int, const char*>>> cases = {
      {"::a::x {T}\n\n::b::open {=a\n", {3, "the answer block '{' is not closed"}},
      {"::b::open {=a\n\n~b}\n", {1, "the answer block '{' is not closed before the blank line at line 2 "
                                   "(a blank line ends a question in GIFT)"}},
      {"::a::a } alone\n", {1, "a '}' with no '{' before it"}},
      {"::a::{ {=a} }\n", {1, "an answer block '{' inside another"}},
      {"line\n\x89PNG\r\n\x1a\n", {2, "not a UTF-8 text file"}},
      {std::string("ok\nzero\0byte", 12), {2, "not a text file (it holds NUL bytes)"}},
      {"", {1, "no questions in the file"}},
      {"// only a comment\n\n   \n", {1, "no questions in the file"}},
  };
  for (const auto& [gift, expected] : cases) {
    SCOPED_TRACE(expected.second);
    try {
      read_gift(gift);
      ADD_FAILURE() << "read as GIFT";
    } catch (const FormatError& e) {
      // The line is carried apart from the message, which does not repeat it.
      EXPECT_EQ(e.line, expected.first);
      EXPECT_STREQ(e.what(), expected.second);
    }
  }
}

}  // namespace
