// Many new questions stored in one locked step: the first free records from
// 1, and a failure part-way or a lock held too long leave TESTS.REC as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "base/runtime_failure.h"
#include "store/question_file.h"
#include "support/files.h"

using namespace testbank;
using namespace std::chrono_literals;

namespace {

class QuestionBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qbatch-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string bytes() const {
    std::ifstream in(dir / "TESTS.REC", std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Records named by the letters of names; '.' is an empty (zero) record.
  void make_bank(const std::string& names) const {
    std::ofstream out(dir / "TESTS.REC", std::ios::binary);
    for (char c : names) {
      if (c == '.') out << std::string(kRecordSize, '\0');
      else {
        auto b = encode_record(question(std::string(1, c)));
        out.write(b.data(), b.size());
      }
    }
  }
  static QuestionRecord question(const std::string& name) {
    QuestionRecord r;
    r.database_name = name;
    r.question_type = "1";
    r.line1 = "Question of " + name;
    r.answer = "T";
    return r;
  }
  std::filesystem::path dir;
};

TEST_F(QuestionBatchTest, QuestionsGoIntoTheFirstFreeRecordsHolesFirst) {
  make_bank("A.B.");
  QuestionFile f(dir);
  f.open_question_file();
  auto numbers = f.store_new_questions({question("X"), question("Y"), question("Z")}, 1s);
  EXPECT_EQ(numbers, (std::vector<int>{2, 4, 5}));
  f.read_question(4);
  EXPECT_EQ(f.record(), decode_record(encode_record(question("Y"))));
  EXPECT_EQ(bytes().size(), 5u * kRecordSize);
}

TEST_F(QuestionBatchTest, AWriteThatFailsPartWayLeavesTheBankAsItWas) {
  make_bank("AB.CD");
  const std::string before = bytes();
  QuestionFile f(dir);
  f.open_question_file();
  {
    test::FileSizeLimit limit(7 * kRecordSize + 100);  // records 3, 6 and 7 fit, 8 only in part
    EXPECT_THROW(f.store_new_questions({question("W"), question("X"), question("Y"), question("Z")}, 1s),
                 RuntimeFailure);
  }
  EXPECT_EQ(bytes(), before) << "record 3 empty again, the file its old length";
}

TEST_F(QuestionBatchTest, ALockHeldPastTheWaitIsAFailureAndNothingIsWritten) {
  make_bank("A");
  // Another open file of the bank (as a second program would have) holds the lock.
  int other = ::open((dir / "TESTS.REC").c_str(), O_RDWR);
  struct flock l {};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &l), 0);
  QuestionFile f(dir);
  f.open_question_file();
  try {
    f.store_new_questions({question("X")}, 100ms);
    ADD_FAILURE() << "stored under another's lock";
  } catch (const RuntimeFailure& failure) {
    EXPECT_EQ(failure.message, "Locked by another program");
  }
  ::close(other);
  EXPECT_EQ(bytes().size(), 1u * kRecordSize);
  EXPECT_EQ(f.store_new_questions({question("X")}, 100ms), std::vector<int>{2}) << "free once let go";
}

}  // namespace
