// Changes of a whole range of TESTS.REC in one step: the edit planned from
// the bank as it stands is applied whole, a failure part-way takes it back,
// and a writer killed at any of its system calls leaves the bank as before
// or as after.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/runtime_failure.h"
#include "store/question_file.h"
#include "support/files.h"

using namespace testbank;
using testbank::test::make_temp_dir;
using testbank::test::read_file;
using namespace std::chrono_literals;

namespace {

QuestionRecord question(const std::string& name) {
  QuestionRecord q;
  q.database_name = name;
  q.question_type = "1";
  q.line1 = "Question of " + name + std::string(60, '-');
  q.answer = "T";
  return q;
}

std::string record_of(const std::string& name) {
  RecordBytes b = encode_record(question(name));
  return std::string(b.data(), b.size());
}

// Records named by the letters; '.' is an empty (zero) record.
std::string bank_of(const std::string& names) {
  std::string b;
  for (char c : names) b += c == '.' ? std::string(kRecordSize, '\0') : record_of(std::string(1, c));
  return b;
}

// The edits the tests make, each from the bank as it stands.
std::optional<RangeEdit> delete_second(std::string_view bank) {  // the records after it move up
  return RangeEdit{kRecordSize, std::string(bank.substr(2 * kRecordSize)), bank.size() - kRecordSize};
}
std::optional<RangeEdit> rename_from_third(std::string_view bank) {  // records 3 on renamed, same length
  std::string tail(bank.substr(2 * kRecordSize));
  for (std::size_t at = 0; at < tail.size(); at += kRecordSize) tail[at] = 'R';
  return RangeEdit{2 * kRecordSize, tail, bank.size()};
}
std::optional<RangeEdit> append_many(std::string_view bank) {  // 40 new records, across pages
  std::string more;
  for (int i = 0; i < 40; ++i) more += record_of("N" + std::to_string(i));
  return RangeEdit{bank.size(), more, bank.size() + more.size()};
}

class BankEdit : public ::testing::Test {
 protected:
  void SetUp() override { dir = make_temp_dir("bank-edit"); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path rec() const { return dir / "TESTS.REC"; }
  void write_bank(const std::string& b) const { std::ofstream(rec(), std::ios::binary) << b; }
  std::filesystem::path dir;
};

TEST_F(BankEdit, TheEditPlannedFromTheWholeBankIsWhatTheBankBecomes) {
  struct Case {
    const char* what;
    std::optional<RangeEdit> (*plan)(std::string_view);
    std::string after;
  } cases[] = {
      {"record 2 deleted", delete_second, bank_of("ACDE")},
      {"records 3 on renamed", rename_from_third, bank_of("AB") + [] {
         std::string t = bank_of("CDE");
         for (std::size_t at = 0; at < t.size(); at += kRecordSize) t[at] = 'R';
         return t;
       }()},
      {"nothing planned", [](std::string_view) { return std::optional<RangeEdit>(); }, bank_of("ABCDE")},
  };
  for (const Case& c : cases) {
    write_bank(bank_of("ABCDE"));
    QuestionFile f(dir);
    f.open_question_file();
    std::string seen;
    f.edit_bank(
        [&](std::string_view bank) {
          seen = bank;
          return c.plan(bank);
        },
        1s);
    EXPECT_EQ(seen, bank_of("ABCDE")) << c.what << ": the plan saw the whole bank";
    EXPECT_EQ(read_file(rec()), c.after) << c.what;
    EXPECT_FALSE(std::filesystem::exists(dir / "TESTS.JNL")) << c.what;
  }
}

TEST_F(BankEdit, AnEditThatFailsPartWayLeavesTheBankAsItWas) {
  write_bank(bank_of("AB.CD"));
  const std::string before = read_file(rec());
  QuestionFile f(dir);
  f.open_question_file();
  {
    test::FileSizeLimit limit(20 * kRecordSize + 100);  // the journal fits, the new records only in part
    EXPECT_THROW(f.edit_bank(append_many, 1s), RuntimeFailure);
    EXPECT_THROW(f.store_new_questions(std::vector<QuestionRecord>(40, question("X")), 1s), RuntimeFailure);
  }
  EXPECT_EQ(read_file(rec()), before);
  EXPECT_FALSE(std::filesystem::exists(dir / "TESTS.JNL"));
}

// The writer the test below kills: run only by it, under strace.
TEST(BankEditWriter, MakesTheNamedEdit) {
  const char* d = std::getenv("TESTBANK_EDIT_WRITER_DIR");
  if (!d) GTEST_SKIP() << "run by BankEdit.AWriterKilledAtAnySystemCallLeavesTheBankAsBeforeOrAfter";
  const std::string kind = std::getenv("TESTBANK_EDIT_WRITER_KIND");
  QuestionFile f(d);
  f.open_question_file();
  if (kind == "delete") f.edit_bank(delete_second, 1s);
  if (kind == "rename") f.edit_bank(rename_from_third, 1s);
  if (kind == "import") f.store_new_questions(std::vector<QuestionRecord>(40, question("X")), 1s);
}

// strace stops the writer with SIGKILL at the n-th call of one kind, for
// every n until the writer finishes, for each call the change makes.
TEST_F(BankEdit, AWriterKilledAtAnySystemCallLeavesTheBankAsBeforeOrAfter) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string start = bank_of("AB.CDEFGHIJKL");  // record 12 straddles the first page
  const char* calls[] = {"pwrite64", "fdatasync", "fsync", "ftruncate", "rename,renameat,renameat2", "unlink,unlinkat"};
  for (const char* kind : {"delete", "rename", "import"}) {
    write_bank(start);
    {
      QuestionFile f(dir);
      f.open_question_file();
      if (std::string(kind) == "delete") f.edit_bank(delete_second, 1s);
      if (std::string(kind) == "rename") f.edit_bank(rename_from_third, 1s);
      if (std::string(kind) == "import") f.store_new_questions(std::vector<QuestionRecord>(40, question("X")), 1s);
    }
    const std::string after = read_file(rec());
    for (const char* call : calls) {
      for (int n = 1;; ++n) {
        write_bank(start);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          ::setenv("TESTBANK_EDIT_WRITER_DIR", dir.c_str(), 1);
          ::setenv("TESTBANK_EDIT_WRITER_KIND", kind, 1);
          // The leak checker cannot run under strace: in a sanitized build
          // it would fail every writer at its exit.
          const char* asan = std::getenv("ASAN_OPTIONS");
          ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
          const std::string inject = std::string("inject=") + call + ":signal=KILL:when=" + std::to_string(n);
          ::execlp("strace", "strace", "-qq", "-f", "-o", "/dev/null", "-e", (std::string("trace=") + call).c_str(), "-e",
                   inject.c_str(), self.c_str(), "--gtest_filter=BankEditWriter.*", static_cast<char*>(nullptr));
          ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 127) << "strace is needed for this test";
        const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        {
          QuestionFile f(dir);  // opening puts right a change the kill cut off
          f.open_question_file();
        }
        const std::string now = read_file(rec());
        ASSERT_TRUE(now == start || now == after) << kind << " killed at " << call << " " << n;
        ASSERT_FALSE(std::filesystem::exists(dir / "TESTS.JNL")) << kind << " killed at " << call << " " << n;
        if (finished) {
          EXPECT_EQ(now, after) << kind << ": the writer finished";
          break;
        }
        ASSERT_LT(n, 200) << kind << " " << call;
      }
    }
  }
}

}  // namespace
