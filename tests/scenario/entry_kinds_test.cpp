// Whole questions through the form: the fields each kind visits, the record
// stored, the counter, the cleared form, R and the save prompt's keys.
#include "console/keys.h"
#include "entry_fixture.h"

using namespace testbank;
using namespace testbank::testing;

namespace {

// Plays whole questions through the entry form and checks what each one leaves on the screen, in
// the session state and in TESTS.REC. A test queues its keys first, calls run() once per scenario
// and only then looks, so a check at the save prompt and a check after S need two scenarios. The
// sample questions supply both sides: their lines are typed, and their bytes are what the file
// must hold. Bells are counted from the end of start-up, where reaching the prompt gives one and
// an accepted key there gives another.
void type_question(EntryScenario& s, const TypedQuestion& q) {
  for (const std::string& l : q.lines) s.enter(l);
}

TEST(EntryKinds, EachKindVisitsItsFieldsAndIsStoredAsItsRecord) {
  for (const TypedQuestion& q : {true_false_question(), multiple_choice_question(), fill_in_question()}) {
    EntryScenario s;
    type_question(s, q);
    s.run();
    EXPECT_TRUE(s.waits_at_save_prompt()) << q.what << ": the last field of the kind leads to the prompt";
    EXPECT_EQ(s.bells_after_start(), 1) << q.what;
    EXPECT_TRUE(s.shows(10, 40, "   S = SAVE - R = REDO    ", 31, 4)) << q.what;
    EXPECT_TRUE(s.shows(11, 40, "   Q = QUIT - M = MENU    ", 31, 4)) << q.what;

    // The first scenario has already run out of keys at the prompt, so a second one repeats them
    // and adds S. The whole file is compared, so fields the kind does not visit must be spaces: a
    // true and false record has nothing from offset 230 to 289.
    EntryScenario t;
    type_question(t, q);
    t.key("S");
    t.run();
    EXPECT_EQ(t.rec(), q.bytes) << q.what;
  }
}

TEST(EntryKinds, KindLabelsFollowTheAcceptedKind) {
  const std::pair<const char*, const char*> labels[] = {
      {"1", "TRUE AND FALSE!"}, {"2", "MULTIPLE CHOICE!"}, {"3", "FILL IN THE BLANKS!"}};
  for (const auto& [kind, label] : labels) {
    EntryScenario s;
    s.enter("MATH").enter(kind);
    s.run();
    // Four cells, columns 5 to 8, take the colour when a kind is typed. After a store only columns
    // 5 to 7 are redrawn, which the storing test checks at column 8.
    EXPECT_TRUE(s.shows(6, 5, std::string(" ").append(kind).append("  "), 15, 1)) << kind;
    EXPECT_TRUE(s.shows(6, 32, label, 15, 1)) << kind;
    std::string label_s(label);
    // The 28-space erase from column 29 covers up to column 56.
    EXPECT_TRUE(s.shows(6, 29, "   ", 15, 1));
    // The label starts 3 columns into the erase, which leaves 25 cells for it. TRUE AND FALSE! has
    // 15 characters, so 10 blanks must follow in columns 47 to 56, and column 57 still shows the
    // form.
    EXPECT_TRUE(s.shows(6, 32 + int(label_s.size()), std::string(25 - label_s.size(), ' '), 15, 1)) << kind;
    EXPECT_EQ(s.text(6, 57, 1), std::string(1, kFormMark));
    EXPECT_TRUE(s.waits_in(3));
  }
}

TEST(EntryKinds, StoringShowsTheBannersAndClearsTheFormForTheNextQuestion) {
  EntryScenario s;
  type_question(s, multiple_choice_question());
  s.key("S");
  s.run();
  // The banners are gone from the final screen, so they are looked for in the frames shown during
  // the run.
  EXPECT_TRUE(s.showed_in(10, 24, "  SAVING  ", 31, 4));
  EXPECT_TRUE(s.showed_in(11, 24, "   DATA   ", 31, 4));
  EXPECT_TRUE(s.showed_in(10, 24, "   DATA   ", 31, 2));
  EXPECT_TRUE(s.showed_in(11, 24, "  SAVED   ", 31, 2));
  // The record number says where this question went, while the counter has already moved on to the
  // next one.
  EXPECT_EQ(s.state().retrieval.record_number, 1);
  EXPECT_EQ(s.state().record_counter, 2);
  EXPECT_FALSE(s.app().files.is_open());

  // The fresh form image, with the name, kind and DATA line kept.
  EXPECT_EQ(s.text(10, 24, 10), std::string(10, kFormMark));
  EXPECT_TRUE(s.shows(1, 9, "  RECORD # 2  ", 14, 0));
  EXPECT_TRUE(s.shows(3, 46, "MATH", 15, 1));
  EXPECT_TRUE(s.shows(3, 50, std::string(6, ' '), 15, 1)) << "over 10 spaces";
  EXPECT_TRUE(s.shows(6, 5, " 2", 15, 1));
  EXPECT_EQ(s.text(6, 8, 1), std::string(1, kFormMark)) << "the kind's erase is 3 wide";
  EXPECT_TRUE(s.shows(6, 32, "MULTIPLE CHOICE!", 15, 1));
  EXPECT_TRUE(s.shows(9, 5, "Sums", 15, 1));
  EXPECT_TRUE(s.shows(9, 9, std::string(68, ' '), 15, 1)) << "over 72 spaces";
  EXPECT_EQ(s.text(14, 5, 72), std::string(72, kFormMark)) << "line 1 waits empty";
  EXPECT_TRUE(s.waits_in(4));
  const QuestionRecord& q = s.state().question;
  const QuestionRecord& p = s.state().prev;
  // Fields 4 to 12 must be empty in both records. A value left in prev could come back when Enter
  // alone is pressed in the next question.
  for (int f = 4; f <= 12; ++f) EXPECT_TRUE(q.field(f).empty() && p.field(f).empty()) << f;
  EXPECT_EQ(p.database_name, "MATH");
  EXPECT_EQ(p.question_type, "2");
  EXPECT_EQ(p.data_line, "Sums");
}

TEST(EntryKinds, TheBannersStayOneSecondEach) {
  EntryScenario s;
  type_question(s, true_false_question());
  s.key("S");
  s.enter(std::string(73, 'x'));  // a beep in line 1 right after the form is back
  s.run();
  const auto& t = s.device().bell_times();
  // The size is asserted because the next check indexes the list up to the third bell after
  // start-up.
  ASSERT_EQ(t.size(), size_t(kStartUpBells + 4));
  // The prompt's second beep (200 ms), then the two banners of one second each.
  EXPECT_EQ(t[kStartUpBells + 2] - t[kStartUpBells + 1], Millis{200 + 1000 + 1000});
}

TEST(EntryKinds, TheCounterGrowsWithEachStoreAndTheNextQuestionGoesToTheNextRecord) {
  EntryScenario s;
  type_question(s, fill_in_question());
  s.key("S");
  s.enter("Second question").enter("").enter("a").enter("b").enter("c").key("S");
  s.run();
  EXPECT_TRUE(s.shows(1, 9, "  RECORD # 3  ", 14, 0));
  EXPECT_EQ(s.state().record_counter, 3);
  EXPECT_EQ(s.rec(), fill_in_question().bytes +
                         record_bytes({{0, "WORDS"}, {10, "3"}, {14, "Verbs"}, {86, "Second question"},
                                       {294, "a"}, {314, "b"}, {334, "c"}}));
}

TEST(EntryKinds, EnterAloneInLineOneOfTheNextQuestionIsAnEmptyLine) {
  EntryScenario s;
  type_question(s, true_false_question());
  s.key("S").enter("");
  s.run();
  EXPECT_TRUE(s.waits_in(5));
  EXPECT_EQ(s.bells_after_start(), 2);
}

TEST(EntryKinds, ABlankQuestionAfterAFullOneNeverCarriesItsThirdBlank) {
  EntryScenario s;
  type_question(s, fill_in_question());
  s.key("S");
  // S entered as the whole text of a blank leads to the save prompt, and the S key there stores.
  // Neither "hear" nor "tell" from the first question may turn up in the second record, which
  // starts at byte 354.
  s.enter("Next").enter("").enter("only one").enter("S").key("S");  // S in blank 2
  s.run();
  EXPECT_EQ(s.rec().substr(354), record_bytes({{0, "WORDS"}, {10, "3"}, {14, "Verbs"}, {86, "Next"},
                                                {294, "only one"}}));
}

TEST(EntryKinds, RWalksThroughTheStoredValuesUnchanged) {
  const TypedQuestion q = multiple_choice_question();
  EntryScenario s;
  type_question(s, q);
  s.key("R");
  // One Enter for each field the kind visits, nine here, leads back to the prompt. One more would
  // be taken as a wrong key there.
  for (size_t i = 0; i < q.lines.size(); ++i) s.enter("");
  s.run();
  EXPECT_TRUE(s.waits_at_save_prompt());
  EXPECT_TRUE(s.shows(1, 9, "  RECORD # 1  ", 14, 0)) << "R leaves the counter alone";
  EXPECT_EQ(s.bells_after_start(), 3) << "the prompt twice and its beep on R";

  EntryScenario t;
  type_question(t, q);
  t.key("R");
  for (size_t i = 0; i < q.lines.size(); ++i) t.enter("");
  t.key("S");
  t.run();
  EXPECT_EQ(t.rec(), q.bytes);
  EXPECT_EQ(t.state().record_counter, 2) << "one store, one step of the counter";
}

TEST(SavePrompt, AWrongKeyBeepsThreeTimesAndAsksAgain) {
  for (const std::string& k : {std::string("x"), std::string("\r"), key::f(2)}) {
    EntryScenario s;
    type_question(s, true_false_question());
    s.key(k);
    s.run();
    // One bell for the prompt and three for the wrong key. Asking again adds none, unlike a prompt
    // reached anew through the form.
    EXPECT_EQ(s.bells_after_start(), 1 + 3) << ::testing::PrintToString(k);
    EXPECT_TRUE(s.shows(10, 40, "   S = SAVE - R = REDO    ", 31, 4));
    EXPECT_EQ(s.rec(), "");
  }
}

TEST(SavePrompt, EachKeyIsTakenInBothCases) {
  struct Case {
    const char* keys;
    char at_10_40;  // what row 10 shows where the prompt was
    bool stored, ended;
  } cases[] = {
      {"sS", kFormMark, true, false},  // the fresh form for the next question
      {"rR", ' ', false, false},       // the prompt erased, field 1 waiting
      {"qQ", ' ', false, true},        // the blank exit screen
      {"mM", 'm', false, false},       // the main menu
  };
  for (const Case& c : cases) {
    for (const char* k = c.keys; *k; ++k) {
      EntryScenario s;
      type_question(s, true_false_question());
      s.key(std::string(1, *k));
      RunResult r = s.run();
      EXPECT_EQ(s.bells_after_start(), 2) << *k;
      // All 26 cells must hold the same character, so one comparison tells the fresh form, the
      // erased prompt, the exit screen and the menu apart.
      EXPECT_EQ(s.text(10, 40, 26), std::string(26, c.at_10_40)) << *k;
      EXPECT_EQ(s.rec().size(), c.stored ? 354u : 0u) << *k;
      EXPECT_EQ(r.ended, c.ended) << *k;
    }
  }
}

TEST(SavePrompt, ThePromptIsErasedInWhiteOnBlue) {
  EntryScenario s;
  type_question(s, true_false_question());
  s.key("R");
  s.run();
  EXPECT_TRUE(s.shows(10, 40, std::string(26, ' '), 15, 1));
  EXPECT_TRUE(s.shows(11, 40, std::string(26, ' '), 15, 1));
}

TEST(SavePrompt, SInTheNameFieldBeforeAKindStoresAQuestionWithoutOne) {
  EntryScenario s;
  s.enter("MATH").enter("BU");  // back-up with no kind yet empties it
  // S in the name field is a command and not a new name, so the record keeps MATH. The kind's four
  // bytes, offsets 10 to 13, stay spaces.
  s.enter("S").key("S");
  s.run();
  EXPECT_EQ(s.rec(), record_bytes({{0, "MATH"}}));
  EXPECT_EQ(s.rec().substr(10, 4), "    ");
}

}  // namespace

namespace {

// The same road on the screen images the program ships with.
TEST(EntryKinds, AQuestionIsTypedAndStoredOnTheShippedImages) {
  // The plain Scenario does not write the test's own images, and it has no enter(), so the case
  // swap is applied by hand. With no mark characters to rely on, only the texts the form draws are
  // compared.
  Scenario s;
  s.from_menu().type("1");
  for (const std::string& l : multiple_choice_question().lines) s.line(caps(l));
  s.type("s");
  RunResult r = s.run();
  ASSERT_FALSE(r.failure) << *r.failure;
  EXPECT_EQ(s.file("TESTS.REC"), multiple_choice_question().bytes);
  EXPECT_EQ(s.text(1, 9, 14), "  RECORD # 2  ");
  EXPECT_EQ(s.text(3, 46, 10), "MATH      ");
  EXPECT_EQ(s.text(6, 32, 16), "MULTIPLE CHOICE!");
}

}  // namespace
