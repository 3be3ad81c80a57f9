// The undo journal against what another user or bad luck can leave in its
// place: a link, a FIFO, a journal of another bank or one whose range could
// not come from this bank, and a bank reached through two directories.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "support/stop_at_write.h"
#include "store/question_file.h"
#include "store/undo_journal.h"
#include "support/files.h"

using namespace testbank;
using testbank::test::make_temp_dir;
using testbank::test::read_file;

namespace {

QuestionRecord question(const std::string& name) {
  QuestionRecord q;
  q.database_name = name;
  q.question_type = "1";
  q.line1 = "Question of " + name;
  q.answer = "T";
  return q;
}

std::string record_of(const std::string& name) {
  RecordBytes b = encode_record(question(name));
  return std::string(b.data(), b.size());
}

std::string bank_of(int n) {
  std::string b;
  for (int i = 1; i <= n; ++i) b += record_of("Q" + std::to_string(i));
  return b;
}

std::uint64_t fnv(const std::string& s) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string le(std::uint64_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
  return out;
}

// A journal as the program before this one wrote it: one record's old bytes.
std::string one_record_journal(std::uint32_t n, std::uint64_t old_size, const std::string& old_record) {
  std::string j = "TBUNDO01" + le(n, 4) + le(old_size, 8) + old_record;
  return j + le(fnv(j), 8);
}

class UndoJournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "journal-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    take_store_notices();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path rec() const { return dir / "TESTS.REC"; }
  std::filesystem::path jnl() const { return dir / "TESTS.JNL"; }
  void write_bank(const std::string& b) const { std::ofstream(rec(), std::ios::binary) << b; }
  // A journal made by this program's own code for the bank in dir, with the
  // device and inode given (another bank's when they differ).
  void save(const SavedRange& r, std::int64_t inode_shift = 0) const {
    struct stat st {};
    ASSERT_EQ(::stat(rec().c_str(), &st), 0);
    UndoJournal j;
    j.attach(rec(), st.st_dev, st.st_ino + inode_shift);
    j.save(r, "test");
  }
  std::filesystem::path dir;
};

const std::string kLeftAlone = "testbank: TESTS.JNL does not belong to this bank: left alone\n";

// A journal that does not fit is never applied, stays as it is and is
// reported once, however often the bank is opened, read and written.
TEST_F(UndoJournalTest, AJournalThatDoesNotFitTheBankIsLeftAloneAndReportedOnce) {
  const std::string bank = bank_of(5);
  const std::string r2 = bank.substr(kRecordSize, kRecordSize);
  struct Case {
    const char* what;
    std::function<void()> plant;
  } cases[] = {
      {"another bank's journal", [&] { save({kRecordSize, r2, 5 * kRecordSize, 5 * kRecordSize, record_of("X"), true}, 1); }},
      {"a record far past the end",
       [&] { save({1000000000ull * kRecordSize, "", 1000000000ull * kRecordSize, 1000000001ull * kRecordSize, record_of("X"), true}); }},
      {"an old length that cuts good records",
       [&] { save({kRecordSize, "", kRecordSize, 2 * kRecordSize, record_of("X"), true}); }},
      {"an offset off a record boundary", [&] { save({100, r2, 5 * kRecordSize, 5 * kRecordSize, record_of("X"), true}); }},
      {"a range another writer changed since", [&] { save({kRecordSize, record_of("OTHER"), 5 * kRecordSize, 5 * kRecordSize, record_of("X"), true}); }},
      {"an old journal: size 354 on record 2", [&] { std::ofstream(jnl(), std::ios::binary) << one_record_journal(2, kRecordSize, r2); }},
      {"an old journal: a negative size", [&] { std::ofstream(jnl(), std::ios::binary) << one_record_journal(2, ~0ull, r2); }},
      {"an old journal: an odd size", [&] { std::ofstream(jnl(), std::ios::binary) << one_record_journal(2, 1001, r2); }},
      {"an old journal: a record far past the end",
       [&] { std::ofstream(jnl(), std::ios::binary) << one_record_journal(2000000000, 5 * kRecordSize, r2); }},
      {"not a journal", [&] { std::ofstream(jnl(), std::ios::binary) << "something else entirely"; }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(jnl().c_str(), 0644), 0); }},
      {"a directory", [&] { std::filesystem::create_directory(jnl()); }},
      {"a link to a journal that fits", [&] {
         save({kRecordSize, r2, 5 * kRecordSize, 5 * kRecordSize, record_of("X"), true});
         std::filesystem::rename(jnl(), dir / "elsewhere");
         std::filesystem::create_symlink(dir / "elsewhere", jnl());
       }},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(jnl());
    write_bank(bank);
    c.plant();
    const auto planted = std::filesystem::symlink_status(jnl()).type();
    const std::string planted_bytes = planted == std::filesystem::file_type::regular ? read_file(jnl()) : "";
    pid_t child = ::fork();  // in a child, so that a FIFO that hangs the open fails the test
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(10);
      QuestionFile f(dir);
      f.open_question_file();
      f.read_question(2);
      f.store_changed_question(3, question("CHANGED"));
      f.open_question_file();
      f.read_question(3);
      const bool ok = f.record() == decode_record(encode_record(question("CHANGED")));
      ::_exit(ok && take_store_notices() == kLeftAlone ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << c.what << ": " << (WIFSIGNALED(status) ? "hung or crashed" : "not reported once, or the store failed");
    std::string expected = bank;
    expected.replace(2 * kRecordSize, kRecordSize, record_of("CHANGED"));
    EXPECT_EQ(read_file(rec()), expected) << c.what << ": applied";
    EXPECT_EQ(std::filesystem::symlink_status(jnl()).type(), planted) << c.what << ": not left in place";
    if (planted == std::filesystem::file_type::regular) {
      EXPECT_EQ(read_file(jnl()), planted_bytes) << c.what;
    }
  }
}

// The program before this one left its one-record journal: it is still put
// back when it fits the bank.
TEST_F(UndoJournalTest, AFittingJournalOfTheOlderFormatIsStillPutBack) {
  const std::string bank = bank_of(3);
  std::string torn = bank;
  torn.replace(kRecordSize, 100, record_of("NEW").substr(0, 100));
  write_bank(torn);
  std::ofstream(jnl(), std::ios::binary) << one_record_journal(2, bank.size(), bank.substr(kRecordSize, kRecordSize));
  QuestionFile f(dir);
  f.open_question_file();
  EXPECT_EQ(read_file(rec()), bank);
  EXPECT_FALSE(std::filesystem::exists(jnl()));
  EXPECT_EQ(take_store_notices(), "");
}

// A link planted where the journal or its scratch name is made: the store
// never writes through it, so the file it names is never made or changed.
TEST_F(UndoJournalTest, TheJournalIsNeverWrittenThroughALink) {
  for (const char* planted : {"TESTS.JNL", "TESTS.JNL.new"}) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    write_bank(bank_of(3));
    const auto victim = dir / "victim";
    std::filesystem::create_symlink(victim, dir / planted);
    QuestionFile f(dir);
    f.open_question_file();
    f.store_changed_question(2, question("CHANGED"));
    EXPECT_FALSE(std::filesystem::exists(victim)) << "written through " << planted;
    f.read_question(2);
    EXPECT_EQ(f.record(), decode_record(encode_record(question("CHANGED")))) << planted;
    take_store_notices();
  }
}

// One bank reached through links in two directories: a change killed in
// one leaves the journal beside the bank file, which the other finds and
// puts right before it stores its own change.
TEST_F(UndoJournalTest, ABankReachedThroughTwoDirectoriesHasOneJournal) {
  const auto home = dir / "bank", a = dir / "a", b = dir / "b";
  for (const auto& d : {home, a, b}) std::filesystem::create_directory(d);
  std::ofstream(home / "TESTS.REC", std::ios::binary) << bank_of(3);
  std::filesystem::create_symlink(home / "TESTS.REC", a / "TESTS.REC");
  std::filesystem::create_symlink(home / "TESTS.REC", b / "TESTS.REC");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Killed in a: the journal saved, the new record half written.
    QuestionFile f(a);
    f.open_question_file();
    StopAtWrite stop(2);  // the journal, then the record
    f.store_changed_question(2, question("FROM A"));
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(std::filesystem::exists(home / "TESTS.JNL"));
  EXPECT_FALSE(std::filesystem::exists(a / "TESTS.JNL"));
  {
    QuestionFile f(b);
    f.open_question_file();
    f.store_changed_question(2, question("FROM B"));
  }
  QuestionFile f(a);
  f.open_question_file();
  f.read_question(2);
  EXPECT_EQ(f.record(), decode_record(encode_record(question("FROM B"))));
  EXPECT_FALSE(std::filesystem::exists(home / "TESTS.JNL"));
}

}  // namespace
