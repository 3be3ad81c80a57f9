// TESTS.REC and TEMP1: record bytes, the empty test, the free-record search,
// the store under its lock, and the search key.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "base/runtime_failure.h"
#include "store/question_file.h"
#include "store/scan_reads.h"
#include "store/undo_journal.h"
#include "support/files.h"

using namespace testbank;

namespace {

class QuestionFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qfile-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::filesystem::path rec() const { return dir / "TESTS.REC"; }
  std::string bytes(const char* name = "TESTS.REC") const {
    std::ifstream in(dir / name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void write_bytes(const std::string& b) const { std::ofstream(rec(), std::ios::binary) << b; }

  std::filesystem::path dir;
};

// A record made by hand: 354 spaces with texts placed at their offsets.
std::string record_bytes(std::initializer_list<std::pair<int, std::string>> placed) {
  std::string r(kRecordSize, ' ');
  for (const auto& [offset, text] : placed) r.replace(static_cast<size_t>(offset), text.size(), text);
  return r;
}

// n records, each named "Q" and its number.
std::string bank(int n) {
  std::string b;
  for (int i = 1; i <= n; ++i) b += record_bytes({{0, std::string("Q").append(std::to_string(i))}});
  return b;
}

// What a writer saves before it writes record n of the open bank fd.
void save_journal(const std::filesystem::path& dir, int fd, int n, const std::string& record) {
  struct stat st {};
  ::fstat(fd, &st);
  const auto offset = static_cast<std::uint64_t>(n - 1) * kRecordSize;
  const auto length = static_cast<std::uint64_t>(st.st_size);
  std::string old(offset < length ? std::min<std::uint64_t>(kRecordSize, length - offset) : 0, '\0');
  ASSERT_EQ(::pread(fd, old.data(), old.size(), static_cast<off_t>(offset)), static_cast<ssize_t>(old.size()));
  UndoJournal journal;
  journal.attach(dir / "TESTS.REC", st.st_dev, st.st_ino);
  journal.save({offset, old, length, std::max(length, offset + kRecordSize), record, true}, "test");
}

QuestionRecord question(const std::string& name) {
  QuestionRecord q;
  q.database_name = name;
  q.question_type = "1";
  q.line1 = "A question";
  q.answer = "T";
  return q;
}

TEST_F(QuestionFileTest, StoredQuestionsOfEachKindHaveTheirFieldsAtTheirOffsets) {
  QuestionRecord tf = question("HISTORY");
  tf.data_line = "Dates";
  tf.line2 = "second line";
  QuestionRecord mc;
  mc.database_name = "MATH";
  mc.question_type = "2";
  mc.data_line = "Sums";
  mc.line1 = "2 + 2 =";
  mc.choice_a = "3";
  mc.choice_b = "4";
  mc.choice_c = "22";
  mc.answer = "B";
  QuestionRecord fb;
  fb.database_name = "ABCDEFGHIJKL";  // cut after 10
  fb.question_type = "3";
  fb.line1 = "Fill in";
  fb.blank1 = "one";
  fb.blank2 = "two";
  fb.blank3 = std::string(25, 'x');  // cut after 20
  const std::string expected[] = {
      record_bytes({{0, "HISTORY"}, {10, "1"}, {14, "Dates"}, {86, "A question"}, {158, "second line"},
                    {290, "T"}}),
      record_bytes({{0, "MATH"}, {10, "2"}, {14, "Sums"}, {86, "2 + 2 ="}, {230, "3"}, {250, "4"},
                    {270, "22"}, {290, "B"}}),
      record_bytes({{0, "ABCDEFGHIJ"}, {10, "3"}, {86, "Fill in"}, {294, "one"}, {314, "two"},
                    {334, std::string(20, 'x')}}),
  };
  QuestionFile f(dir);
  f.open_question_file();
  f.store_new_question(tf);
  f.store_new_question(mc);
  f.store_new_question(fb);
  EXPECT_EQ(bytes(), expected[0] + expected[1] + expected[2]);

  f.read_question(2);
  EXPECT_EQ(f.record().question_type, "2   ");
  EXPECT_EQ(f.record().answer, "B   ");
  EXPECT_EQ(f.record().database_name, "MATH      ");
  EXPECT_EQ(f.record().choice_c, "22" + std::string(18, ' '));
}

TEST_F(QuestionFileTest, OpeningCreatesAnEmptyFileWhoseFirstFreeRecordIsOne) {
  QuestionFile f(dir);
  f.open_question_file();
  EXPECT_TRUE(std::filesystem::exists(rec()));
  EXPECT_EQ(std::filesystem::file_size(rec()), 0u);
  EXPECT_EQ(f.find_free_record(), 1);
}

TEST_F(QuestionFileTest, FiveRecordsGiveSixAndRecordSixReadsAsZeroBytes) {
  write_bytes(bank(5));
  QuestionFile f(dir);
  f.open_question_file();
  EXPECT_EQ(f.find_free_record(), 6);
  f.read_question(6);
  EXPECT_EQ(std::string(f.record_area().begin(), f.record_area().end()), std::string(kRecordSize, '\0'));
  EXPECT_TRUE(f.is_empty_record());
  f.read_question(5);
  EXPECT_FALSE(f.is_empty_record());
}

TEST_F(QuestionFileTest, EmptyTestReadsTheFirstFourBytesAsASingleFloat) {
  struct Case {
    std::string head;
    bool empty;
  } cases[] = {
      {std::string("\0\0\0\0", 4), true},   {std::string("\0\0\0\x80", 4), true},
      {"    ", false},  // a name of spaces
      {std::string("\0\0\0\x01", 4), false}, {std::string("\x01\0\0\0", 4), false},
      {std::string("\0\0\x80\0", 4), false}, {std::string("\0\0\0\x81", 4), false},
  };
  for (const Case& c : cases) {
    std::string r = record_bytes({{4, "REST"}});
    r.replace(0, 4, c.head);
    write_bytes(r);
    QuestionFile f(dir);
    f.open_question_file();
    f.read_question(1);
    EXPECT_EQ(f.is_empty_record(), c.empty) << testing::PrintToString(c.head);
    EXPECT_EQ(f.find_free_record(), c.empty ? 1 : 2) << testing::PrintToString(c.head);
  }
}

// The search by blocks against one read_question per record.
int free_record_one_by_one(QuestionFile& f) {
  for (int n = 1; n <= kLastNewQuestionRecord; ++n) {
    f.read_question(n);
    if (f.is_empty_record()) return n;
  }
  return 0;
}

TEST_F(QuestionFileTest, BlockSearchAgreesWithReadingRecordByRecord) {
  std::string gap_at_3 = bank(5);
  gap_at_3.replace(2 * kRecordSize, 4, std::string(4, '\0'));
  std::string gap_at_257 = bank(300);
  gap_at_257.replace(256 * kRecordSize, 4, std::string("\0\0\0\x80", 4));
  const std::pair<std::string, std::string> files[] = {
      {"empty file", ""},
      {"five records", bank(5)},
      {"a zeroed name in the middle", gap_at_3},
      {"across the first block", bank(300)},
      {"a gap in the second block", gap_at_257},
      {"a one-byte tail", bank(5) + "M"},
      {"a 100-byte tail", bank(5) + record_bytes({{0, "TAIL"}}).substr(0, 100)},
      {"a 353-byte tail", bank(5) + record_bytes({{0, "TAIL"}}).substr(0, 353)},
      {"a tail of three zero bytes", bank(5) + std::string(3, '\0')},
      {"a tail of zeros and text", bank(5) + std::string(4, '\0') + "text"},
  };
  for (const auto& [what, content] : files) {
    write_bytes(content);
    QuestionFile blocks(dir), single(dir);
    blocks.open_question_file();
    single.open_question_file();
    EXPECT_EQ(blocks.find_free_record(), free_record_one_by_one(single)) << what;
    EXPECT_EQ(blocks.record_area(), single.record_area()) << what;
  }
}

TEST_F(QuestionFileTest, ADamagedTailIsReadAsItIsAndNeverWrittenOver) {
  const std::string tail = record_bytes({{0, "TAIL"}}).substr(0, 100);
  write_bytes(bank(5) + tail);
  QuestionFile f(dir);
  f.open_question_file();
  f.read_question(6);
  EXPECT_EQ(f.record().database_name, "TAIL      ");
  EXPECT_EQ(f.record().blank3, std::string(20, '\0')) << "the missing bytes read as zeros";

  EXPECT_EQ(f.store_new_question(question("NEW")), 7);
  std::string after = bytes();
  ASSERT_EQ(after.size(), 7u * kRecordSize);
  EXPECT_EQ(after.substr(0, 5 * kRecordSize + 100), bank(5) + tail);
  EXPECT_EQ(after.substr(5 * kRecordSize + 100, kRecordSize - 100), std::string(kRecordSize - 100, '\0'));
  EXPECT_EQ(after.substr(6 * kRecordSize, 3), "NEW");
}

// A tail whose first four bytes are zero is an empty record like any other
// (a store cut off before its first four bytes were written leaves one), so
// the next question goes there and makes it whole.
TEST_F(QuestionFileTest, ATailWhoseFirstFourBytesAreZeroIsTheFreeRecord) {
  const std::pair<std::string, std::string> tails[] = {
      {"three zero bytes", std::string(3, '\0')},
      {"a store cut off before its first bytes", std::string(4, '\0') + record_bytes({{0, "CUT"}}).substr(4, 200)},
  };
  for (const auto& [what, tail] : tails) {
    write_bytes(bank(5) + tail);
    QuestionFile f(dir);
    f.open_question_file();
    EXPECT_EQ(f.store_new_question(question("NEW")), 6) << what;
    const std::string after = bytes();
    EXPECT_EQ(after.size(), 6u * kRecordSize) << what;
    EXPECT_EQ(after.substr(5 * kRecordSize), std::string(encode_record(question("NEW")).data(), kRecordSize)) << what;
  }
}

// The scan's block reads against one read_question per record, over moves
// forwards, backwards and jumps, on files with gaps and damaged tails.
TEST_F(QuestionFileTest, ScanReadsAgreeWithReadingRecordByRecord) {
  std::string gaps = bank(700);
  gaps.replace(2 * kRecordSize, 4, std::string(4, '\0'));
  gaps.replace(300 * kRecordSize, 4, std::string("\0\0\0\x80", 4));
  const std::pair<std::string, std::string> files[] = {
      {"empty file", ""},
      {"gaps in a long file", gaps},
      {"a 100-byte tail", bank(5) + record_bytes({{0, "TAIL"}}).substr(0, 100)},
  };
  const std::vector<std::vector<int>> walks = {
      {1, 2, 3, 4, 5, 6, 7, 8},
      [] { std::vector<int> w; for (int n = 1; n <= 1200; ++n) w.push_back(n); return w; }(),
      [] { std::vector<int> w; for (int n = 650; n >= 1; --n) w.push_back(n); return w; }(),
      {5, 4, 3, 2, 1, 1, 2, 3, 300, 299, 298, 700, 701, 2, 20000, 19999, 20001},
  };
  for (const auto& [what, content] : files) {
    write_bytes(content);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // settled: blocks may be kept
    QuestionFile kept(dir);  // one run a record, the blocks kept from run to run
    kept.open_question_file();
    for (const std::vector<int>& walk : walks) {
      QuestionFile blocks(dir), single(dir);
      blocks.open_question_file();
      single.open_question_file();
      ScanReads reads(blocks);
      for (int n : walk) {
        reads.read_question(n);
        ScanReads(kept).read_question(n);
        single.read_question(n);
        ASSERT_EQ(blocks.record_area(), single.record_area()) << what << ", record " << n;
        ASSERT_EQ(blocks.is_empty_record(), single.is_empty_record()) << what << ", record " << n;
        ASSERT_EQ(kept.record_area(), single.record_area()) << what << ", kept, record " << n;
      }
    }
    // Passing over other names stops where reading one by one would.
    for (const std::string key : {"Q2        ", "Q650      ", "NONE      "}) {
      for (int from : {1, 2, 4, 299, 302, 690}) {
        QuestionFile blocks(dir), single(dir);
        blocks.open_question_file();
        single.open_question_file();
        int n = from;
        for (; n < 1000; ++n) {
          single.read_question(n);
          if (single.is_empty_record() || single.record().database_name == key) break;
        }
        ScanReads reads(blocks);
        EXPECT_EQ(reads.next_empty_or_named(from, 1000, key), n) << what << ", " << key << " from " << from;
      }
    }
  }
}

// The scan keeps its block from one run to the next; any change made to
// TESTS.REC between two runs, by another program or by this one, right after
// the block was read or later, is read by the next run, never the block's
// copy. The first run reads records 1-4; the second reads record 3 (held
// in the block) and record 4 (past the end of the 3-record bank).
TEST_F(QuestionFileTest, AScanBlockKeptForTheNextRunNeverHidesAChange) {
  const std::string changed = record_bytes({{0, "CHANGED"}});
  auto other_program = [&](const std::function<void(int fd)>& write) {
    int fd = ::open(rec().c_str(), O_RDWR);
    write(fd);
    ::close(fd);
  };
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"record 3 written in place", [&] { other_program([&](int fd) { ::pwrite(fd, changed.data(), kRecordSize, 2 * kRecordSize); }); }},
      {"a record added", [&] { other_program([&](int fd) { ::pwrite(fd, changed.data(), kRecordSize, 3 * kRecordSize); }); }},
      {"the bank cut after record 2", [&] { other_program([](int fd) { ASSERT_EQ(::ftruncate(fd, 2 * kRecordSize), 0); }); }},
      {"record 3 written and its times set back", [&] {
         struct stat before {};
         ASSERT_EQ(::stat(rec().c_str(), &before), 0);
         other_program([&](int fd) {
           ::pwrite(fd, changed.data(), kRecordSize, 2 * kRecordSize);
           const timespec times[] = {before.st_atim, before.st_mtim};
           ASSERT_EQ(::futimens(fd, times), 0);
         });
       }},
      {"record 3 stored by another testbank", [&] {
         QuestionFile other(dir);
         other.open_question_file();
         other.store_changed_question(3, question("CHANGED"));
       }},
  };
  for (const auto& [what, change] : changes) {
    for (const bool settled : {false, true}) {
      write_bytes(bank(3));
      // A bank last changed in an earlier clock tick lets the block be kept.
      if (settled) std::this_thread::sleep_for(std::chrono::milliseconds(30));
      QuestionFile f(dir), fresh(dir);
      f.open_question_file();
      ScanReads(f).read_question(1);
      change();
      fresh.open_question_file();
      ScanReads second(f);
      for (int n : {3, 4}) {
        second.read_question(n);
        fresh.read_question(n);
        EXPECT_EQ(f.record_area(), fresh.record_area()) << what << (settled ? ", settled" : "") << ", record " << n;
      }
    }
  }
}

// Whether a block read at `now` may be kept, by the time of the bank's last
// change. A file system that keeps whole seconds gives a write later in the
// same second the same change time, so such a block is never kept.
TEST(ChangeIsSettled, OnlyAChangeThatNoLaterWriteCanShareIsSettled) {
  const struct {
    timespec changed, now;
    bool settled;
  } cases[] = {
      {{100, 500}, {100, 4'000'500}, true},          // an earlier tick
      {{100, 4'000'500}, {100, 4'000'500}, false},   // this tick
      {{100, 9'000'000}, {100, 4'000'500}, false},   // a fine-grained time ahead of the coarse clock
      {{99, 999'999'999}, {100, 0}, true},
      {{100, 0}, {100, 500'000'000}, false},         // whole seconds: that second is not over
      {{99, 0}, {100, 500'000'000}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(change_is_settled(c.changed, c.now), c.settled) << c.changed.tv_sec << "." << c.changed.tv_nsec;
}

// What a writer leaves when it stops between saving the old record and
// finishing the new one: opening the file puts the old record back. A
// journal cut short while it was written is dropped, TESTS.REC untouched.
TEST_F(QuestionFileTest, AnUnfinishedWriteIsPutRightWhenTheFileIsOpened) {
  write_bytes(bank(3));
  {
    QuestionFile f(dir);
    f.open_question_file();
    int fd = ::open(rec().c_str(), O_RDWR);
    save_journal(dir, fd, 2, record_bytes({{0, "NEW HALF"}}));
    const std::string torn = record_bytes({{0, "NEW HALF"}}).substr(0, 100);
    ASSERT_EQ(::pwrite(fd, torn.data(), torn.size(), kRecordSize), 100);
    ::close(fd);
  }
  ASSERT_TRUE(std::filesystem::exists(dir / "TESTS.JNL"));
  QuestionFile f(dir);
  f.open_question_file();
  EXPECT_EQ(bytes(), bank(3));
  EXPECT_FALSE(std::filesystem::exists(dir / "TESTS.JNL"));

  // Saved for a new record past the end: putting it back shortens the file.
  {
    int fd = ::open(rec().c_str(), O_RDWR);
    save_journal(dir, fd, 4, record_bytes({{0, "NEW"}}));
    const std::string torn = record_bytes({{0, "NEW"}});
    ASSERT_EQ(::pwrite(fd, torn.data() + 4, 200, 3 * kRecordSize + 4), 200);
    ::close(fd);
  }
  f.open_question_file();
  EXPECT_EQ(bytes(), bank(3));

  std::ofstream(dir / "TESTS.JNL", std::ios::binary) << "TBUNDO01 cut short";
  write_bytes(bank(3) + "changed by hand");
  f.open_question_file();
  EXPECT_EQ(bytes(), bank(3) + "changed by hand");
  EXPECT_FALSE(std::filesystem::exists(dir / "TESTS.JNL"));
}

TEST_F(QuestionFileTest, AFullFileStoresNothingAndChangesNoByte) {
  write_bytes(bank(kLastNewQuestionRecord));
  const std::string before = bytes();
  QuestionFile f(dir);
  f.open_question_file();
  EXPECT_EQ(f.find_free_record(), 0);
  EXPECT_EQ(f.store_new_question(question("ONE MORE")), 0);
  EXPECT_EQ(bytes(), before);
  EXPECT_EQ(f.record().database_name, "Q9999     ") << "the last record looked at";
}

TEST_F(QuestionFileTest, AChangedQuestionGoesBackIntoItsOwnRecord) {
  write_bytes(bank(3));
  QuestionFile f(dir);
  f.open_question_file();
  f.store_changed_question(2, question("CHANGED"));
  std::string after = bytes();
  ASSERT_EQ(after.size(), 3u * kRecordSize);
  EXPECT_EQ(after.substr(kRecordSize, 7), "CHANGED");
  EXPECT_EQ(after.substr(0, kRecordSize) + after.substr(2 * kRecordSize), bank(3).substr(0, kRecordSize) +
                                                                              bank(3).substr(2 * kRecordSize));
}

// A change begun on the display (record 3 read) while another program, with
// a file of its own, changes the bank: the change goes where the question it
// began from stands now, and never over another question.
TEST_F(QuestionFileTest, AChangeGoesWhereItsQuestionStandsNowAndNeverOverAnother) {
  auto as_stored = [](const std::string& name) {
    const RecordBytes b = encode_record(question(name));
    return std::string(b.data(), b.size());
  };
  const std::string q1 = bank(5).substr(0, kRecordSize), q2 = bank(5).substr(kRecordSize, kRecordSize),
                    q4 = bank(5).substr(3 * kRecordSize, kRecordSize), q5 = bank(5).substr(4 * kRecordSize);
  using namespace std::chrono_literals;
  struct Case {
    const char* what;
    std::function<void(QuestionFile&)> elsewhere;
    int stored_at;
    std::string after;
  } cases[] = {
      {"nothing moved", [&](QuestionFile& f) { f.store_new_question(question("Q6")); }, 3,
       q1 + q2 + as_stored("CHANGED") + q4 + q5 + as_stored("Q6")},
      {"record 1 deleted",
       [](QuestionFile& f) {
         f.edit_bank([](std::string_view b) { return RangeEdit{0, std::string(b.substr(kRecordSize)), b.size() - kRecordSize}; },
                     5s);
       },
       2, q2 + as_stored("CHANGED") + q4 + q5},
      {"record 3 changed", [&](QuestionFile& f) { f.store_changed_question(3, question("OTHER")); }, 6,
       q1 + q2 + as_stored("OTHER") + q4 + q5 + as_stored("CHANGED")},
  };
  for (const auto& c : cases) {
    write_bytes(bank(5));
    QuestionFile shown(dir), other(dir);
    shown.open_question_file();
    shown.read_question(3);
    other.open_question_file();
    c.elsewhere(other);
    EXPECT_EQ(shown.store_changed_question(3, question("CHANGED")), c.stored_at) << c.what;
    EXPECT_EQ(bytes(), c.after) << c.what;
  }
}

TEST_F(QuestionFileTest, WritesThatCannotHappenAreRunTimeFailures) {
  std::filesystem::create_directory(rec());
  QuestionFile f(dir);
  EXPECT_THROW(f.open_question_file(), RuntimeFailure);

  std::filesystem::remove(rec());
  std::filesystem::create_symlink("/dev/full", rec());
  f.open_question_file();
  try {
    f.store_new_question(question("LOST"));
    ADD_FAILURE() << "a store on a full disk reported success";
  } catch (const RuntimeFailure& e) {
    EXPECT_EQ(e.report(), "Disk full in write_question TESTS.REC");
  }
}

// A write that stops part way (here at a file-size limit) leaves no half
// question at the end of the file.
TEST_F(QuestionFileTest, AStoreThatFailsPartWayTakesTheHalfRecordBack) {
  write_bytes(bank(5));
  QuestionFile f(dir);
  f.open_question_file();
  {
    test::FileSizeLimit limit(5 * kRecordSize + 100);
    EXPECT_THROW(f.store_new_question(question("HALF")), RuntimeFailure);
  }
  EXPECT_EQ(bytes(), bank(5));
}

TEST_F(QuestionFileTest, SearchKeyIsTheTextCutOrFilledToTenThroughTemp1) {
  std::ofstream(dir / "TEMP1") << std::string(40, 'z');  // a longer leftover
  QuestionFile f(dir);
  f.open_question_file();
  EXPECT_EQ(f.pad_search_key("SCIENCE"), "SCIENCE   ");
  EXPECT_FALSE(f.is_open()) << "every file is closed afterwards";
  EXPECT_EQ(f.pad_search_key("ABCDEFGHIJKL"), "ABCDEFGHIJ");
  EXPECT_EQ(f.pad_search_key("?"), "?         ");
  EXPECT_EQ(bytes("TEMP1"), "?         ");
}

// Each of two stores running at once gets a record of its own.
void store_many(const std::filesystem::path& dir, const std::string& prefix, int count) {
  QuestionFile f(dir);
  f.open_question_file();
  for (int i = 0; i < count; ++i) f.store_new_question(question(std::string(prefix).append(std::to_string(i))));
}

void expect_each_question_once(const std::string& file, int per_writer) {
  ASSERT_EQ(file.size(), 2u * per_writer * kRecordSize);
  std::set<std::string> names;
  for (size_t at = 0; at < file.size(); at += kRecordSize) names.insert(file.substr(at, 10));
  EXPECT_EQ(names.size(), 2u * per_writer);
}

TEST_F(QuestionFileTest, TwoProcessesStoringAtOnceNeverShareARecord) {
  constexpr int kEach = 150;
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    store_many(dir, "CHILD", kEach);
    ::_exit(0);
  }
  store_many(dir, "PARENT", kEach);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  expect_each_question_once(bytes(), kEach);
}

TEST_F(QuestionFileTest, TwoThreadsWithTheirOwnFilesNeverShareARecord) {
  constexpr int kEach = 150;
  std::thread a(store_many, dir, "A", kEach), b(store_many, dir, "B", kEach);
  a.join();
  b.join();
  expect_each_question_once(bytes(), kEach);
}

}  // namespace

namespace {

// Another open file of the bank (as another program would have) holds a
// lock on it that it never lets go: stores and reads give up after their
// wait with a clear failure instead of waiting for ever, and change nothing.
TEST_F(QuestionFileTest, ALockHeldElsewhereEndsTheWaitWithAFailureAndChangesNothing) {
  using namespace std::chrono_literals;
  write_bytes(bank(2));
  struct Case {
    const char* what;
    short held;
    std::function<void(QuestionFile&)> act;
  } cases[] = {
      {"a new question", F_RDLCK, [](QuestionFile& f) { f.store_new_question(question("X")); }},
      {"a changed question", F_RDLCK, [](QuestionFile& f) { f.store_changed_question(1, question("X")); }},
      {"a read", F_WRLCK, [](QuestionFile& f) { f.read_question(1); }},
  };
  for (const auto& c : cases) {
    int other = ::open(rec().c_str(), O_RDWR);
    struct flock l {};
    l.l_type = c.held;
    l.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &l), 0);
    QuestionFile f(dir);
    f.set_lock_wait(100ms);
    f.open_question_file();
    try {
      c.act(f);
      ADD_FAILURE() << c.what << " went ahead under another's lock";
    } catch (const RuntimeFailure& failure) {
      EXPECT_EQ(failure.message, "Locked by another program") << c.what;
    }
    EXPECT_EQ(bytes(), bank(2)) << c.what;
    ::close(other);
    EXPECT_NO_THROW(c.act(f)) << c.what << " once the lock is let go";
    write_bytes(bank(2));
  }
}

}  // namespace
