// Changing a retrieved question in place: from the display key C through
// the entry form and the save prompt back to the display of the same record.
#include "retrieval_fixture.h"

using namespace testbank;
using namespace testbank::testing;

namespace {

// Fixture whose bank alternates two names, so a rename in record 1 moves it from one series of
// matches to the other. The helper needs the form to be waiting in a field: its first S ends the
// entry there and its second answers the save prompt.
class ChangeMode : public ::testing::Test {
 protected:
  // Save at the first field, then S at the save prompt.
  Scenario& save_from_first_field(Scenario& t) { return t.line(keys_for("S")).type(keys_for("S")); }
  // MATH holds records 1 and 3, HIST records 2 and 4. A save in place must leave the file at four
  // records.
  BankScenario s{Bank{multiple_choice("MATH", "M1"), question("HIST", "1", "H1"), question("MATH", "1", "M2"),
                      question("HIST", "1", "H2")}};
};

}  // namespace

TEST_F(ChangeMode, TheQuestionIsDrawnOnTheChangeFormWithoutCounterOrForLine) {
  retrieve(s, "MATH").type(keys_for("C"));
  s.run();
  EXPECT_EQ(image_shown(s), 'L');
  // The image is filled with its own letter, so a run of L proves nothing was drawn there. Columns
  // 30 to 49 take in the counter at 30 and the start of the FOR line at 44.
  EXPECT_EQ(s.text(2, 30, 20), std::string(20, 'L')) << "no counter and no FOR line";
  EXPECT_EQ(s.text(3, 46, 10), "MATH      ");
  EXPECT_EQ(s.fg(3, 46), 15);
  EXPECT_EQ(s.bg(3, 46), 1);
  EXPECT_EQ(s.text(6, 32, 16), "MULTIPLE CHOICE!");
  EXPECT_EQ(s.text(19, 32, 20), fit_width("SEVEN", 20));
  EXPECT_EQ(s.text(21, 69, 5), " B   ");
  EXPECT_EQ(s.screen().cursor_row(), 3) << "waiting in the name field";
  EXPECT_EQ(s.screen().cursor_col(), 46);
}

TEST_F(ChangeMode, SavedUnchangedItGoesBackIntoItsOwnRecord) {
  for (const std::string letter : {"c", "C"}) {
    // M1 is the first match but the second record, so a save that took the counter for the record
    // number would overwrite H1.
    BankScenario t(Bank{question("HIST", "1", "H1"), multiple_choice("MATH", "M1"), question("MATH", "1", "M2")});
    const std::string before = t.file("TESTS.REC");
    // Going right to M2 and back left makes record 3 a recent read; the save must still go to
    // record 2.
    retrieve(t, "MATH").press(key::right).press(key::left).type(keys_for(letter));
    save_from_first_field(t).run();
    EXPECT_EQ(image_shown(t), 'D') << letter;
    EXPECT_EQ(t.text(14, 5, 2), "M1") << letter;
    EXPECT_EQ(t.text(2, 30, 3), " 1 ") << letter << ": the counter stays";
    // The whole file is compared, so damage to a neighbouring record fails here too.
    EXPECT_EQ(t.file("TESTS.REC"), before) << letter;
    EXPECT_EQ(t.state().record_counter, 1);
    EXPECT_EQ(t.state().retrieval.saved_record_number, 2);
    EXPECT_TRUE(t.showed(11, 24, "  SAVED   ")) << letter;
  }
}

TEST_F(ChangeMode, TheExitWordMatchesTheCaseOfTheKey) {
  struct Case { std::string key, exit_word, ordinary; } cases[] = {{"C", "N", "n"}, {"c", "n", "N"}};
  for (const Case& c : cases) {
    {  // The matching letter leaves for the retrieval prompt; nothing is stored.
      BankScenario t(Bank{multiple_choice("MATH", "M1")});
      const std::string before = t.file("TESTS.REC");
      retrieve(t, "MATH").type(keys_for(c.key)).line(keys_for(c.exit_word));
      t.run();
      EXPECT_EQ(image_shown(t), 'R') << c.key;
      EXPECT_EQ(t.file("TESTS.REC"), before) << c.key;
    }
    {  // The other case is a value: here the new name of the question.
      BankScenario t(Bank{multiple_choice("MATH", "M1")});
      // The name takes the letter, S at the next field ends the entry, and the last S answers the
      // save prompt.
      retrieve(t, "MATH").type(keys_for(c.key)).line(keys_for(c.ordinary)).line(keys_for("S")).type(keys_for("S"));
      t.run();
      EXPECT_EQ(record_on_disk(t, 1).database_name, fit_width(c.ordinary, 10)) << c.key;
      EXPECT_EQ(image_shown(t), 'D') << c.key;
      EXPECT_EQ(t.text(2, 44, 14), "FOR " + fit_width(c.ordinary, 10)) << c.key;
    }
  }
}

TEST_F(ChangeMode, AChangedNameIsWhatNextAndPreviousLookFor) {
  retrieve(s, "MATH").type(keys_for("C")).line(keys_for("HIST")).line(keys_for("S")).type(keys_for("S"));
  s.run();
  EXPECT_EQ(image_shown(s), 'D');
  EXPECT_EQ(s.text(14, 5, 2), "M1");
  EXPECT_EQ(s.text(2, 44, 14), "FOR HIST      ");
  EXPECT_EQ(s.state().retrieval.search_key, "HIST      ");
  EXPECT_EQ(record_on_disk(s, 1).database_name, "HIST      ");

  // Records 1, 2 and 4 are now HIST, so two steps right pass H1 and stop at H2, the third match;
  // M2 in record 3 is skipped.
  s.press(key::right).press(key::right);
  s.run(Next{Op::display_commands});
  EXPECT_TRUE(s.showed(14, 5, "H1"));
  EXPECT_EQ(s.text(14, 5, 2), "H2");
  EXPECT_EQ(s.text(2, 30, 3), " 3 ");

  // Two steps reach records 2 and 1; the third finds no earlier match, stays on M1 and rings the
  // bell.
  s.press(key::left).press(key::left).press(key::left);
  s.run(Next{Op::display_commands});
  EXPECT_EQ(s.text(14, 5, 2), "M1");
  EXPECT_EQ(s.state().retrieval.saved_record_number, 1);
  EXPECT_EQ(s.bells() - kIntroBells, 2 + 1) << "the save prompt's two, then previous on record 1";
}

TEST_F(ChangeMode, KindTwoChangedToOneEmptiesTheChoicesInTheFile) {
  // The empty entry passes the name field, so the 1 lands in the type field.
  retrieve(s, "MATH").type(keys_for("C")).line("").line("1").line(keys_for("S")).type(keys_for("S"));
  s.run();
  QuestionRecord stored = record_on_disk(s, 1);
  EXPECT_EQ(stored.question_type, "1   ");
  EXPECT_EQ(stored.choice_a, std::string(20, ' '));
  EXPECT_EQ(stored.choice_b, std::string(20, ' '));
  EXPECT_EQ(stored.choice_c, std::string(20, ' '));
  EXPECT_EQ(stored.answer, "B   ");
  EXPECT_EQ(stored.line1, fit_width("M1", 72));
  EXPECT_EQ(s.file("TESTS.REC").size(), 4u * kRecordSize);
  EXPECT_EQ(image_shown(s), 'D');
  EXPECT_EQ(s.text(6, 32, 15), "TRUE AND FALSE!");
}

TEST_F(ChangeMode, HelpInAFieldComesBackToTheChange) {
  retrieve(s, "MATH").type(keys_for("C")).line(keys_for("H")).type("xy");
  s.run();
  EXPECT_EQ(image_shown(s), 'F') << "help returns to the entry form image";
  EXPECT_EQ(s.text(3, 46, 10), "MATH      ");
  save_from_first_field(s);
  // The first run stopped inside the form, so this one resumes at the field step instead of the
  // display.
  s.run(Next{Op::field_step, 1});
  EXPECT_EQ(image_shown(s), 'D');
  EXPECT_EQ(s.text(14, 5, 2), "M1");
  // Stored as a new question, it would have made five records; after help the save is still a
  // change of record 1.
  EXPECT_EQ(s.file("TESTS.REC").size(), 4u * kRecordSize);
}
