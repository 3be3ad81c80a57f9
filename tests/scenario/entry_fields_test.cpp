// The fields of the entry form one by one: lengths, masks, the command
// words, Enter alone, back-up, the kind and its labels.
#include "entry_fixture.h"

using namespace testbank;
using namespace testbank::testing;

namespace {

// The fields a question of the kind visits, in order.
std::vector<int> visits(const std::string& kind) {
  if (kind == "1") return {1, 2, 3, 4, 5, 9};
  if (kind == "3") return {1, 2, 3, 4, 5, 10, 11, 12};
  return {1, 2, 3, 4, 5, 6, 7, 8, 9};
}

// A value for each field that the form accepts.
std::string sample(int field, const std::string& kind) {
  // The index is the field number, so entry 0 is unused and entry 2 is empty, as the kind comes
  // from the parameter. No value may be a command word, or filling the form would leave it.
  static const char* values[] = {"", "MATH", "", "Data", "Line one", "Line two", "ca", "cb", "cc",
                                 "T", "ba", "bb", "bc"};
  return field == 2 ? kind : values[field];
}

// The kind a field is reached with.
std::string kind_for(int field) { return field >= 10 ? "3" : "2"; }

// Types values into the fields before `field`.
void reach(EntryScenario& s, int field, const std::string& kind) {
  // The field must be one that the kind visits. Otherwise the loop fills the whole form and ends
  // past its last field. For field 9 with kind 1 it types MATH, 1, Data, Line one and Line two.
  for (int f : visits(kind)) {
    if (f == field) return;
    s.enter(sample(f, kind));
  }
}

// The count must not be negative, since the cast would turn it into a huge length.
std::string x(int n) { return std::string(static_cast<size_t>(n), 'x'); }

TEST(EntryForm, OpensOnTheFormImageWithTheRecordLine) {
  EntryScenario s;
  s.run();
  EXPECT_EQ(s.text(1, 1, 8), std::string(8, kFormMark));
  // The record line fills columns 9 to 22; the form's own mark on both sides of it shows that
  // nothing else was overwritten.
  EXPECT_TRUE(s.shows(1, 9, "  RECORD # 1  ", 14, 0));
  EXPECT_EQ(s.text(1, 23, 1), std::string(1, kFormMark));
  EXPECT_TRUE(s.waits_in(1));
  EXPECT_EQ(s.state().record_counter, 1);
  EXPECT_EQ(s.bells_after_start(), 0);
}

TEST(EntryFields, TheLongestValueIsAcceptedOneMoreIsTooLong) {
  // Field 2 is left out because the kind has no TOO LONG message; a longer entry there is refused
  // like any other wrong kind.
  for (int f : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
    const FieldSpec& layout = field_spec(f);
    const std::string kind = f == 9 ? "1" : kind_for(f);
    EntryScenario s;
    reach(s, f, kind);
    s.enter(x(layout.longest + 1));
    s.run();
    EXPECT_TRUE(s.showed_in(layout.input.row, layout.input.col, " TOO LONG ", 31, 4)) << f;
    EXPECT_TRUE(s.shows(layout.input.row, layout.input.col, layout.too_long_mask, 11, 1)) << f;
    EXPECT_EQ(s.bells_after_start(), f == 1 ? 1 : 2) << f << ": the name beeps once only";
    if (f != 1) {
      const auto& t = s.device().bell_times();
      // The index skips the start-up beeps, so this is the time between the two beeps of one
      // refusal.
      EXPECT_EQ(t[kStartUpBells + 1] - t[kStartUpBells], Millis{200 + 2000}) << f;
    }
    EXPECT_TRUE(s.waits_in(f)) << f;

    // A second form is needed because the first one is still waiting in the refused field.
    EntryScenario a;
    reach(a, f, kind);
    a.enter(x(layout.longest));
    a.run();
    EXPECT_EQ(a.state().question.field(f), x(layout.longest)) << f;
    EXPECT_TRUE(a.shows(layout.input.row, layout.input.col, x(layout.longest), 15, 1)) << f;
    EXPECT_FALSE(a.waits_in(f)) << f;
  }
}

TEST(EntryFields, EchoBeyondTheMaskStaysOnTheScreen) {
  EntryScenario s;
  // Fifteen letters start at column 46. The mask and its two spaces cover columns 46 to 57, so the
  // last three letters stay from column 58 on.
  s.enter("ABCDEFGHIJKLMNO");
  s.run();
  EXPECT_TRUE(s.shows(3, 46, "__________  ", 11, 1));
  EXPECT_TRUE(s.shows(3, 58, "MNO", 15, 0)) << "the echo, in the input colour";
}

TEST(EntryFields, AnAcceptedValueIsDrawnOverItsErase) {
  EntryScenario s;
  s.enter("bu").enter("2").enter("").enter("Data");  // Enter alone refused once in the DATA line
  s.run();
  EXPECT_EQ(s.state().question.database_name, "bu") << "bu is an ordinary name";
  EXPECT_TRUE(s.shows(3, 46, "bu", 15, 1));
  // The value and the spaces after it fill the field: 2 and 8 make the 10 columns of the name, and
  // below 4 and 68 make the 72 of the DATA line.
  EXPECT_TRUE(s.shows(3, 48, std::string(8, ' '), 11, 1));
  EXPECT_TRUE(s.shows(9, 5, "Data", 15, 1));
  EXPECT_TRUE(s.shows(9, 9, std::string(68, ' '), 11, 1));
  EXPECT_EQ(s.bells_after_start(), 1);
  EXPECT_TRUE(s.waits_in(4));
}

TEST(EntryFields, NeedNameWhenThereIsNoNameToKeep) {
  for (const char* typed : {"S", "", " "}) {
    EntryScenario s;
    // The word is typed twice because a refusal here beeps once, and the time the message stands
    // can be measured only up to the next beep.
    s.enter(typed).enter(typed);
    s.run();
    EXPECT_TRUE(s.showed_in(3, 46, "NEED NAME", 31, 4)) << '"' << typed << '"';
    EXPECT_TRUE(s.shows(3, 46, "__________", 11, 1)) << '"' << typed << '"';
    EXPECT_EQ(s.bells_after_start(), 2) << "one beep each";
    const auto& t = s.device().bell_times();
    EXPECT_EQ(t[kStartUpBells + 1] - t[kStartUpBells], Millis{200 + 2000});
    EXPECT_TRUE(s.shows(1, 9, "  RECORD # 1  ", 14, 0));
    EXPECT_TRUE(s.waits_in(1));
  }
}

TEST(EntryFields, ASingleSpaceRedrawsTheNameKeptAndEnterAloneTakesIt) {
  EntryScenario s;
  // BU from the kind returns to the name with MATH kept as its previous value. The space is still
  // answered with NEED NAME, but then MATH is drawn again instead of the bare mask.
  s.enter("MATH").enter("BU").enter(" ");
  s.run();
  EXPECT_TRUE(s.showed_in(3, 46, "NEED NAME", 31, 4));
  EXPECT_TRUE(s.shows(3, 46, "MATH", 15, 1));
  EXPECT_TRUE(s.shows(3, 50, "______", 11, 1));
  EXPECT_TRUE(s.waits_in(1));

  EntryScenario t;
  // Enter alone takes the kept MATH and moves on without a beep, where the same key on a fresh
  // form is refused.
  t.enter("MATH").enter("BU").enter("");
  t.run();
  EXPECT_TRUE(t.waits_in(2));
  EXPECT_EQ(t.state().question.database_name, "MATH");
  EXPECT_EQ(t.bells_after_start(), 0);

  EntryScenario u;
  // One space is refused but two are stored, so the check is for exactly one space and not for a
  // blank value.
  u.enter("  ");
  u.run();
  EXPECT_EQ(u.state().question.database_name, "  ") << "two spaces are a name";
  EXPECT_TRUE(u.waits_in(2));

  EntryScenario v;
  v.enter("MATH").enter("BU").enter("S");
  v.run();
  EXPECT_TRUE(v.waits_at_save_prompt()) << "S with a name kept";
  EXPECT_TRUE(v.shows(3, 46, "MATH", 15, 1));
}

TEST(EntryFields, TheKindIsOnlyOneTwoOrThree) {
  // The entries 12 and "1 " both begin with a valid kind, so they show that the whole entry is
  // compared and not its first character.
  for (const std::string& typed : {std::string("12"), std::string("1 "), std::string("4"), x(30)}) {
    EntryScenario s;
    s.enter("MATH").enter(typed);
    s.run();
    EXPECT_EQ(s.bells_after_start(), 1) << typed;
    EXPECT_TRUE(s.shows(6, 5, "___", 11, 1)) << typed;
    EXPECT_FALSE(s.showed(6, 6, " TOO LONG ")) << typed;
    EXPECT_TRUE(s.waits_in(2)) << typed;
  }
  EntryScenario s;
  s.enter("MATH").enter("");
  s.run();
  EXPECT_EQ(s.bells_after_start(), 1) << "Enter alone: a beep only";
  // Enter alone draws no mask, so the form's own mark is still in the three columns where a wrong
  // kind leaves underscores.
  EXPECT_EQ(s.text(6, 5, 3), std::string(3, kFormMark));
  EXPECT_TRUE(s.waits_in(2));
}

TEST(EntryFields, EnterAloneOnAFreshForm) {
  EntryScenario s;  // beeps in the kind and the DATA line, is empty in the others
  s.enter("MATH").enter("").enter("2").enter("").enter("D");
  // Fields 4 to 8 accept the empty line, and the sixth Enter reaches the answer, which refuses it.
  // With the earlier refusals in the kind and the DATA line that makes three beeps.
  for (int f = 4; f <= 9; ++f) s.enter("");
  s.run();
  EXPECT_EQ(s.bells_after_start(), 3) << "the kind, the DATA line, the answer";
  EXPECT_TRUE(s.showed_in(21, 69, " ? ", 31, 4));
  EXPECT_TRUE(s.shows(21, 69, "___", 11, 1));
  EXPECT_TRUE(s.waits_in(9));

  EntryScenario b;
  b.enter("MATH").enter("3").enter("D");
  for (int i = 0; i < 5; ++i) b.enter("");  // lines 1 and 2, the three blanks
  b.run();
  // Kind 3 has no answer field to refuse an empty line, so five Enters run through to the save
  // prompt.
  EXPECT_TRUE(b.waits_at_save_prompt());
  EXPECT_EQ(b.bells_after_start(), 1) << "only the prompt's";
}

TEST(EntryFields, AnAnswerOfSpacesIsAQuestionMark) {
  for (const char* typed : {" ", "  "}) {
    EntryScenario s;
    reach(s, 9, "1");
    // As with the name, the second entry supplies the beep that ends the measured time.
    s.enter(typed).enter(typed);
    s.run();
    EXPECT_TRUE(s.showed_in(21, 69, " ? ", 31, 4));
    EXPECT_TRUE(s.shows(21, 69, "___", 11, 1));
    const auto& t = s.device().bell_times();
    ASSERT_EQ(s.bells_after_start(), 2);
    EXPECT_EQ(t[kStartUpBells + 1] - t[kStartUpBells], Millis{200 + 2000});
    EXPECT_TRUE(s.waits_in(9));
  }
  EntryScenario s;
  reach(s, 9, "1");
  s.enter("F").enter("");  // the answer taken; the prompt
  s.run();
  EXPECT_TRUE(s.waits_at_save_prompt());
  // The answer is drawn from column 70, so the mask's column 69 before it and the columns after it
  // have to be blanked separately.
  EXPECT_TRUE(s.shows(21, 69, " ", 11, 1));
  EXPECT_TRUE(s.shows(21, 70, "F", 15, 1));
  EXPECT_TRUE(s.shows(21, 71, "  ", 11, 1));
}

// A field's own words: Q ends the program, M goes to the main menu, S opens
// the save prompt with the field's previous value, H opens help.
TEST(EntryFields, CommandWordsInEveryField) {
  // The name field is tested apart, because S there depends on whether a name is kept.
  for (int f = 2; f <= 12; ++f) {
    const FieldSpec& layout = field_spec(f);
    for (const char* word : {"Q", "q", "M", "m", "S", "s", "H", "h"}) {
      EntryScenario s;
      reach(s, f, kind_for(f));
      s.enter(word);
      RunResult r = s.run();
      // The cast to unsigned char keeps toupper within the range it is defined for.
      char w = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
      const std::string where = std::to_string(f) + " " + word;
      EXPECT_EQ(r.ended, w == 'Q') << where;
      if (w == 'M') {
        EXPECT_EQ(s.text(1, 1, 1), "m") << where;
        // Going to the main menu drops the unfinished question, including the name typed on the
        // way to this field.
        EXPECT_EQ(s.state().question.database_name, "") << where;
      }
      if (w == 'S') {
        EXPECT_TRUE(s.waits_at_save_prompt()) << where;
        // The S must not end up as the field's value. These fields had none before, so they are
        // empty and show their mask.
        EXPECT_EQ(s.state().question.field(f), "") << where << ": back to its previous value";
        // The mask of the kind starts at column 5 of row 6, so its place is given here by hand.
        Place mark = f == 2 ? Place{6, 5} : layout.input;
        EXPECT_TRUE(s.shows(mark.row, mark.col, f == 2 ? "__" : "_", 11, 1)) << where;
      }
      if (w == 'H') {
        EXPECT_EQ(s.text(1, 1, 1), "0") << where;
      }
    }
  }
}

TEST(EntryFields, QMAndHAreWordsInTheNameFieldToo) {
  // S is missing from the list because an empty name field answers it with NEED NAME.
  for (const char* word : {"Q", "M", "H"}) {
    EntryScenario s;
    s.enter(word);
    RunResult r = s.run();
    EXPECT_EQ(r.ended, word[0] == 'Q') << word;
    EXPECT_EQ(s.text(1, 1, 1), word[0] == 'M' ? "m" : word[0] == 'H' ? "0" : " ") << word;
  }
}

TEST(EntryFields, SavingFromAFieldShowsItsPreviousValueInTheMaskColour) {
  const TypedQuestion q = true_false_question();
  EntryScenario s;
  for (const std::string& l : q.lines) s.enter(l);
  s.key("R").enter("").enter("").enter("").enter("S").key("S");
  s.run();
  EXPECT_TRUE(s.showed_in(14, 5, "The war ended in 1945", 11, 1));
  // The stored bytes equal those of the sample, so neither the empty lines nor the S replaced a
  // value.
  EXPECT_EQ(s.rec(), q.bytes);
}

TEST(EntryFields, BackUpGoesToTheFieldBeforeWithItsMask) {
  // Going back follows the path of the kind and not the field numbers: from 9 a question of kind 1
  // returns to 5, and from 10 one of kind 3 also returns to 5.
  struct Case {
    int field;
    std::string kind;
    int target;
  } cases[] = {{2, "2", 1},  {3, "2", 2},  {4, "2", 3},  {5, "2", 4},   {6, "2", 5},   {7, "2", 6},
               {8, "2", 7},  {9, "2", 8},  {9, "1", 5},  {10, "3", 5},  {11, "3", 10}, {12, "3", 11}};
  for (const Case& c : cases) {
    const FieldSpec& layout = field_spec(c.field);
    for (const char* word : {"BU", "bu"}) {
      EntryScenario s;
      reach(s, c.field, c.kind);
      s.enter(word);
      s.run();
      EXPECT_TRUE(s.waits_in(c.target)) << c.field << " kind " << c.kind;
      EXPECT_TRUE(s.shows(layout.backup_mask_at.row, layout.backup_mask_at.col, layout.backup_mask, 11, 1)) << c.field;
    }
    EntryScenario m;  // mixed case is a value
    reach(m, c.field, c.kind);
    m.enter("Bu");
    m.run();
    // The kind field refuses Bu instead of storing it, so the check common to all fields is that
    // the form did not go back.
    EXPECT_FALSE(m.waits_in(c.target)) << c.field;
  }
}

TEST(EntryFields, BackUpWithAPreviousValueRedrawsIt) {
  const TypedQuestion q = true_false_question();
  struct Case {
    int field, target;
    Place at;
    std::string shown;  // in 15/1 at `at`
  } cases[] = {
      {2, 1, {6, 6}, "1"}, {4, 3, {14, 5}, "The war ended in 1945"}, {9, 5, {21, 70}, "T"}};
  // The place checked belongs to the field that is left, not to the target: BU typed in the kind
  // draws the kind's value again while the form waits in the name.
  for (const Case& c : cases) {
    EntryScenario s;
    for (const std::string& l : q.lines) s.enter(l);
    s.key("R");
    for (int f : visits("1")) {
      // Enter alone keeps the earlier values up to the field under test, which still has its own
      // previous value to show.
      if (f == c.field) break;
      s.enter("");
    }
    s.enter("BU");
    s.run();
    EXPECT_TRUE(s.waits_in(c.target)) << c.field;
    EXPECT_TRUE(s.shows(c.at.row, c.at.col, c.shown, 15, 1)) << c.field;
  }
}

TEST(EntryFields, BackUpClearsTheKindAndAnswerMasksFirst) {
  EntryScenario s;
  s.enter("MATH").enter("1").enter("BU").enter("4").enter("BU");  // "___" shown, then back
  s.run();
  // The refused 4 left underscores in columns 5 to 7. The value covers column 6 alone, so the
  // columns beside it must be blanked first.
  EXPECT_TRUE(s.shows(6, 5, " ", 11, 1));
  EXPECT_TRUE(s.shows(6, 6, "1", 15, 1));
  EXPECT_TRUE(s.shows(6, 7, " ", 11, 1));
  EXPECT_TRUE(s.waits_in(1));

  EntryScenario a;
  reach(a, 9, "1");
  // TF becomes the previous value by being accepted once; R then opens the form again and five
  // Enters lead back to the answer.
  a.enter("TF").key("R");
  for (int i = 0; i < 5; ++i) a.enter("");  // fields 1-5
  a.enter("ABC").enter("BU");  // the too-long mask, then back with "TF"
  a.run();
  EXPECT_TRUE(a.shows(21, 70, "TF", 15, 1));
  // TF covers columns 70 and 71, which leaves the mask's column 72 uncovered.
  EXPECT_TRUE(a.shows(21, 72, "_", 11, 1)) << "the end of the old mask stays";
  EXPECT_TRUE(a.waits_in(5));
}

TEST(EntryFields, ChangingTheKindEmptiesWhatTheNewKindDoesNotUse) {
  const TypedQuestion q = multiple_choice_question();
  EntryScenario s;
  for (const std::string& l : q.lines) s.enter(l);
  // Enter keeps the name, and the 1 turns the multiple choice question into a true and false one.
  s.key("R").enter("").enter("1");
  s.run();
  const SessionState& st = s.state();
  // The previous values must be emptied as well, or Enter alone or a back-up could bring a dropped
  // choice back.
  for (int f : {6, 7, 8, 10, 11, 12}) EXPECT_TRUE(st.question.field(f).empty() && st.prev.field(f).empty()) << f;
  // Kinds 1 and 2 both use the answer, so B survives the change.
  EXPECT_EQ(st.prev.answer, "B");
  EXPECT_EQ(st.question.line2, "pick one");
  EXPECT_TRUE(s.shows(6, 32, "TRUE AND FALSE!", 15, 1));
  // The new label has 15 characters and ends at column 46; ten spaces from 47 clear the rest of
  // the label area up to column 56.
  EXPECT_TRUE(s.shows(6, 47, std::string(10, ' '), 15, 1)) << "the longer old label is erased";
  for (int col : {8, 32, 56}) {
    EXPECT_TRUE(s.shows(19, col, std::string(20, '_'), 11, 1)) << col;
    EXPECT_TRUE(s.shows(23, col, std::string(20, '_'), 11, 1)) << col;
  }
  EXPECT_TRUE(s.shows(21, 69, "_", 11, 1));
  EXPECT_TRUE(s.shows(21, 70, "B", 15, 1));
  EXPECT_TRUE(s.shows(21, 71, "_", 11, 1));
  EXPECT_TRUE(s.waits_in(3));
}

TEST(EntryFields, EachKindKeepsOnlyTheFieldsItUses) {
  // The case from kind 2 to 2 shows that typing the same kind again drops nothing. A field can be
  // listed as kept only if the sample has a value in it, because the loop below rejects an empty
  // one.
  struct Case {
    TypedQuestion q;
    const char* kind;
    std::vector<int> emptied, kept;
  } cases[] = {
      {multiple_choice_question(), "3", {6, 7, 8, 9}, {4, 5}},
      {multiple_choice_question(), "2", {}, {4, 5, 6, 7, 8, 9}},
      {fill_in_question(), "2", {10, 11, 12}, {4}},
      {fill_in_question(), "1", {10, 11, 12}, {4}},
  };
  for (const Case& c : cases) {
    const std::string where = std::string(c.q.what) + " to " + c.kind;
    EntryScenario s;
    for (const std::string& l : c.q.lines) s.enter(l);
    s.key("R").enter("").enter(c.kind);
    s.run();
    const SessionState& st = s.state();
    for (int f : c.emptied) {
      EXPECT_TRUE(st.question.field(f).empty() && st.prev.field(f).empty()) << where << " " << f;
      // The mask of the answer begins at column 69, before the place where its text is drawn, so
      // it is not taken from the input place.
      const Place p = f == 9 ? Place{21, 69} : field_spec(f).input;
      EXPECT_TRUE(s.shows(p.row, p.col, f == 9 ? "___" : std::string(20, '_'), 11, 1)) << where << " " << f;
    }
    for (int f : c.kept) {
      EXPECT_FALSE(st.prev.field(f).empty()) << where << " " << f;
      // The current value must match the previous one, so that a question saved straight after the
      // change of kind still has its kept fields.
      EXPECT_EQ(st.question.field(f), st.prev.field(f)) << where << " " << f;
    }
    EXPECT_TRUE(s.waits_in(3)) << where;
  }
}

TEST(EntryFields, TheOldLabelIsErasedBeforeTheNew) {
  EntryScenario s;
  // The second kind is typed over the first after a back-up, so the label of kind 3 is on the
  // screen when the new one is drawn.
  s.enter("WORDS").enter("3").enter("BU").enter("2");
  s.run();
  EXPECT_TRUE(s.shows(6, 32, "MULTIPLE CHOICE!", 15, 1));
  // Sixteen characters and nine spaces again reach column 56, the same end as for the shorter
  // label.
  EXPECT_TRUE(s.shows(6, 48, std::string(9, ' '), 15, 1));
}

TEST(EntryFields, TheLabelInLineOneShowsInTheColourSetLast) {
  EntryScenario s;  // after " TOO LONG " in line 1
  s.enter("MATH").enter("2").enter("D").enter(x(73));
  s.run();
  EXPECT_TRUE(s.shows(6, 32, "MULTIPLE CHOICE!", 11, 1));

  EntryScenario b;  // after a back-up from line 2 with nothing to restore
  b.enter("MATH").enter("2").enter("D").enter("L1").enter("BU");
  b.run();
  EXPECT_TRUE(b.shows(6, 32, "MULTIPLE CHOICE!", 11, 1));
  EXPECT_TRUE(b.waits_in(4));

  EntryScenario c;  // after a back-up from line 2 that restores its value
  // L2 is accepted first, so the form stands in field 6 and two back-ups are needed. The second
  // one draws L2 again, and the value's colour is the one the label takes.
  c.enter("MATH").enter("2").enter("D").enter("L1").enter("L2").enter("BU").enter("BU");
  c.run();
  EXPECT_TRUE(c.shows(6, 32, "MULTIPLE CHOICE!", 15, 1));
  EXPECT_TRUE(c.shows(15, 5, "L2", 15, 1));
  EXPECT_TRUE(c.waits_in(4));
}

// ---- Change mode, as far as the fields go -----------------------------------

// Runs one operation of a form whose question was loaded for change mode,
// begun on the display with `key` (C or c).
struct ChangeForm {
  EntryScenario s{false};
  explicit ChangeForm(const std::string& key, const std::string& kind = "2") {
    SessionState& st = s.state();
    // The key is set before begin_change so that it is in the state when the change begins; the
    // case of the exit word depends on it.
    st.display_key = key;
    begin_change(st);
    // Current and previous values start out equal, as after loading a record. Texts are padded
    // with spaces to their stored length, 10 for the name and 72 for the lines, so a blank DATA
    // line is spaces and not empty.
    st.question = st.prev = QuestionRecord{"MATH      ", kind, std::string(72, ' '), "Line" + std::string(68, ' '),
                                           std::string(72, ' '), "a", "b", "c", "    ", "", "", ""};
    st.record_counter = 7;
  }
  Next run(int field) {
    // When the queued lines run out, the form is still waiting in the field. That is turned into
    // Op::ended with -1, so a test can tell a refused entry from a step that returned.
    try {
      return run_op(s.app(), {Op::field_step, field});
    } catch (const ScriptExhausted&) {
      return {Op::ended, -1};
    }
  }
};

TEST(EntryChangeMode, TheExitWordMatchesTheCaseOfTheKey) {
  for (int f = 1; f <= 12; ++f) {
    for (const auto& [key, word] : {std::pair{"c", "n"}, std::pair{"C", "N"}}) {
      // Fields 10 to 12 need kind 3, the one that visits the blanks.
      ChangeForm c(key, f >= 10 ? "3" : "2");
      c.s.line(word);
      EXPECT_EQ(c.run(f), (Next{Op::start_retrieval})) << f << " " << key;
    }
  }
}

// N in the other case is taken as the field's value, and the change goes
// on: N in the key's case still ends it on a later field.
TEST(EntryChangeMode, TheOtherCaseIsAnOrdinaryValue) {
  struct Case { const char *key, *ordinary, *exit_word; };
  for (const Case& k : {Case{"c", "N", "n"}, Case{"C", "n", "N"}}) {
    ChangeForm c(k.key);
    // Both lines are queued at once: the first run takes the ordinary value and the second run
    // finds the exit word.
    c.s.line(k.ordinary).line(k.exit_word);
    // The step returned is simply the next number, 10, although kind 2 has no blanks to visit.
    EXPECT_EQ(c.run(9), (Next{Op::field_step, 10})) << k.key;
    EXPECT_EQ(c.s.state().question.answer, k.ordinary);
    EXPECT_EQ(c.run(4), (Next{Op::start_retrieval})) << k.key;
  }
}

TEST(EntryChangeMode, NoRecordLineAndStoredSpacesAreValues) {
  for (int f : {1, 4}) {
    ChangeForm c("C");
    c.s.line("");
    EXPECT_EQ(c.run(f), (Next{Op::field_step, f + 1})) << f;
    // These are the columns where a new question shows its record line; they stay blank although
    // the record counter is set to 7.
    EXPECT_EQ(c.s.text(1, 9, 14), std::string(14, ' ')) << f;
  }
  for (int f : {3, 9}) {  // a DATA line and an answer stored as spaces
    ChangeForm c("c");
    // On a fresh form Enter alone is refused in both fields. Here the previous value is a run of
    // spaces, which counts as a value, so the form moves on without a beep.
    c.s.line("");
    EXPECT_EQ(c.run(f), (Next{Op::field_step, f + 1})) << f;
    EXPECT_EQ(c.s.bells(), 0) << f;
  }
  ChangeForm k("c", "    ");  // a stored kind other than 1, 2, 3 is still refused
  k.s.line("");
  // The kind of four spaces is refused, and since no further line is queued, run reports the wait
  // as Op::ended.
  EXPECT_EQ(k.run(2).op, Op::ended);
  EXPECT_EQ(k.s.bells(), 1);
  ChangeForm n("c");  // S in the name saves at once: the stored name is never empty
  n.s.line("S");
  // On a fresh form the same S gets NEED NAME; with the loaded name kept, the step returned is the
  // save prompt.
  EXPECT_EQ(n.run(1), (Next{Op::save_prompt}));
}

}  // namespace
