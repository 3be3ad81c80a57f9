// Storing against the question file as it is: full, damaged, unwritable,
// and the change-mode store back into the record on display.
#include "entry_fixture.h"
#include "store/question_file.h"

using namespace testbank;
using namespace testbank::testing;

namespace {

std::string bank(int n) {
  std::string b;
  for (int i = 1; i <= n; ++i) b += record_bytes({{0, "OLD"}, {86, std::to_string(i)}});
  return b;
}

void type_question(EntryScenario& s, const TypedQuestion& q) {
  for (const std::string& l : q.lines) s.enter(l);
}

TEST(EntryStore, AFullFileStoresNothingAndAsksAgain) {
  EntryScenario s;
  s.write_file("TESTS.REC", bank(kLastNewQuestionRecord));
  type_question(s, true_false_question());
  s.key("S");
  s.run();
  EXPECT_EQ(s.rec(), bank(kLastNewQuestionRecord)) << "no stored question is written over";
  EXPECT_TRUE(s.showed_in(10, 24, "  SAVING  ", 31, 4));
  EXPECT_TRUE(s.showed_in(11, 24, " FILE FULL ", 31, 4));
  EXPECT_FALSE(s.showed(11, 24, "  SAVED   "));
  EXPECT_TRUE(s.shows(10, 24, std::string(10, ' '), 15, 1));
  // Row 11 is erased one cell wider than row 10, because " FILE FULL " has 11 characters and the
  // other banners have 10.
  EXPECT_TRUE(s.shows(11, 24, std::string(11, ' '), 15, 1));
  EXPECT_TRUE(s.waits_at_save_prompt());
  EXPECT_EQ(s.bells_after_start(), 3) << "the prompt, its key, the prompt again";
  const auto& t = s.device().bell_times();
  // Measured from the beep on S to the beep of the new prompt: 200 ms for the beep, one second of
  // SAVING and two of FILE FULL, 3200 ms in all.
  EXPECT_EQ(t[kStartUpBells + 2] - t[kStartUpBells + 1], Millis{200 + 1000 + 2000});
  EXPECT_EQ(s.state().record_counter, 1);
  EXPECT_EQ(s.state().question.line1, "The war ended in 1945") << "the question stays as typed";
  EXPECT_FALSE(s.app().files.is_open());
}

TEST(EntryStore, TheFirstEmptyRecordAfterAFullFileStillTakesTheQuestion) {
  std::string b = bank(kLastNewQuestionRecord);
  // Four zero bytes at the start are enough for the record to count as empty. The rest, such as
  // its number at offset 86, is still there, so the later comparison also shows that all 354 bytes
  // are replaced.
  b.replace(size_t(9998) * 354, 4, std::string(4, '\0'));  // record 9999 empty
  EntryScenario s;
  s.write_file("TESTS.REC", b);
  type_question(s, true_false_question());
  s.key("S");
  s.run();
  EXPECT_EQ(s.state().retrieval.record_number, 9999);
  EXPECT_EQ(s.rec().substr(size_t(9998) * 354), true_false_question().bytes);
}

TEST(EntryStore, ADamagedTailIsLeftAsItIs) {
  const std::string tail = record_bytes({{0, "TAIL"}}).substr(0, 200);
  EntryScenario s;
  s.write_file("TESTS.REC", bank(2) + tail);
  type_question(s, true_false_question());
  s.key("S");
  s.run();
  // The 200 stray bytes take up part of record 3, bytes 708 to 907. The question therefore goes to
  // record 4, at byte 1062, and not directly behind the tail.
  EXPECT_EQ(s.state().retrieval.record_number, 4);
  std::string after = s.rec();
  EXPECT_EQ(after.substr(0, 2 * 354 + 200), bank(2) + tail);
  EXPECT_EQ(after.substr(3 * 354), true_false_question().bytes);
}

// A store that cannot be written ends the program with the failure report;
// SAVED is never shown for it.
TEST(EntryStore, AStoreThatCannotBeWrittenIsARunTimeFailure) {
  // The two cases fail at different steps: a directory cannot be opened as the question file,
  // while /dev/full on Linux opens but refuses every write for lack of space.
  struct Case {
    const char* what;
    void (*make)(const std::filesystem::path& rec);
    const char* report;
  } cases[] = {
      {"TESTS.REC is a directory", [](const auto& p) { std::filesystem::create_directory(p); },
       "Bad file name in open_question_file TESTS.REC"},
      {"the disk is full", [](const auto& p) { std::filesystem::create_symlink("/dev/full", p); },
       "Disk full in write_question TESTS.REC"},
  };
  for (const Case& c : cases) {
    EntryScenario s;
    c.make(s.dir() / "TESTS.REC");
    type_question(s, true_false_question());
    s.key("S");
    RunResult r = s.run();
    ASSERT_TRUE(r.failure) << c.what;
    EXPECT_EQ(*r.failure, c.report) << c.what;
    EXPECT_TRUE(s.showed(10, 24, "  SAVING  ")) << c.what;
    EXPECT_FALSE(s.showed(11, 24, "  SAVED   ")) << c.what;
    // The counter moves only once a store has succeeded, so it still names the first record.
    EXPECT_EQ(s.state().record_counter, 1) << c.what;
  }
}

// ---- The change-mode store --------------------------------------------------

TEST(EntryStore, AChangeGoesBackIntoItsOwnRecordAndTheDisplayResumes) {
  for (const char* key : {"c", "C"}) {
    EntryScenario s(false);
    s.write_file("TESTS.REC", bank(3));
    SessionState& st = s.state();
    s.app().files.open_question_file();
    st.display_key = key;
    begin_change(st);
    // The three numbers differ on purpose, so the result shows which one picks the record. It must
    // be the saved number, 2, whose bytes start at 354, and not 5 or 4.
    st.retrieval.saved_record_number = 2;
    st.retrieval.record_number = 5;
    st.record_counter = 4;
    st.retrieval.search_key = "OLD       ";
    st.question = QuestionRecord{};
    st.question.database_name = "NEWNAME";
    st.question.question_type = "1";
    st.question.line1 = "changed";
    st.question.answer = "F";
    st.prev.database_name = "OLD       ";
    Next next = run_op(s.app(), {Op::store_question});
    EXPECT_EQ(next, (Next{Op::scan_resume})) << key;
    std::string after = s.rec();
    // The size is asserted first, since the substr calls below need all three records to be there.
    ASSERT_EQ(after.size(), 3u * 354) << "no new record is used";
    EXPECT_EQ(after.substr(354, 354), record_bytes({{0, "NEWNAME"}, {10, "1"}, {86, "changed"}, {290, "F"}}));
    EXPECT_EQ(after.substr(0, 354) + after.substr(708), bank(3).substr(0, 354) + bank(3).substr(708));
    EXPECT_TRUE(s.app().files.is_open()) << "the retrieval's file stays open";
    EXPECT_EQ(st.record_counter, 4);
    EXPECT_EQ(st.retrieval.record_number, 2);
    // The search key follows the changed name, padded to the name's 10 characters, while prev
    // takes it as typed.
    EXPECT_EQ(st.retrieval.search_key, "NEWNAME   ");
    EXPECT_EQ(st.prev.database_name, "NEWNAME");
    EXPECT_TRUE(s.showed_in(10, 24, "  SAVING  ", 31, 4));
    EXPECT_TRUE(s.showed_in(11, 24, "  SAVED   ", 31, 2));
  }
}

}  // namespace
