// TESTS.REC on a file system that has no locks (some network drives answer
// every lock with "no locks available"): stores and reads go on without the
// lock. This program stands in for such a file system by answering every
// fcntl lock request with ENOLCK; all other fcntl calls go to the kernel.
#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <fstream>
#include <sstream>

#include "store/question_file.h"
#include "store/undo_journal.h"

namespace {

int no_locks_fcntl(int fd, int cmd, va_list ap) {
  void* arg = va_arg(ap, void*);
  if (cmd == F_OFD_SETLKW || cmd == F_OFD_SETLK || cmd == F_SETLKW || cmd == F_SETLK) {
    errno = ENOLCK;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_fcntl, fd, cmd, arg));
}

}  // namespace

extern "C" int fcntl(int fd, int cmd, ...) {
  va_list ap;
  va_start(ap, cmd);
  int r = no_locks_fcntl(fd, cmd, ap);
  va_end(ap);
  return r;
}

extern "C" int fcntl64(int fd, int cmd, ...) {
  va_list ap;
  va_start(ap, cmd);
  int r = no_locks_fcntl(fd, cmd, ap);
  va_end(ap);
  return r;
}

using namespace testbank;

namespace {

TEST(NoLocks, StoresAndReadsGoOnWithoutTheLock) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "nolocks-XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  const std::filesystem::path dir = tmpl;
  {
    struct flock l {};
    l.l_type = F_WRLCK;
    int fd = ::open((dir / "probe").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLKW, &l), -1);
    ASSERT_EQ(errno, ENOLCK) << "this program's file system should have no locks";
    ::close(fd);
    std::filesystem::remove(dir / "probe");
  }
  QuestionRecord q;
  q.database_name = "HISTORY";
  q.question_type = "1";
  q.line1 = "The first question";
  q.answer = "T";
  QuestionFile f(dir);
  f.open_question_file();
  EXPECT_EQ(f.store_new_question(q), 1);
  EXPECT_EQ(f.store_new_question(q), 2);
  q.line1 = "Changed";
  f.store_changed_question(1, q);
  f.read_question(1);
  EXPECT_EQ(f.record().line1.substr(0, 7), "Changed");
  ScanReads reads(f);
  reads.read_question(2);
  EXPECT_EQ(f.record().line1.substr(0, 18), "The first question");
  std::ifstream in(dir / "TESTS.REC", std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str().size(), 2u * kRecordSize);
  EXPECT_FALSE(std::filesystem::exists(dir / "TESTS.JNL"));
  std::filesystem::remove_all(dir);
}

// Another program on the same drive has written its changed question and
// not yet removed its journal: without locks nothing tells that writer from
// one that was killed, so opening, reading and storing here must leave its
// record alone (taking it back would lose a question whose SAVED showed).
TEST(NoLocks, AJournalOfAnotherWriterIsNeverTakenBack) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "nolocks-XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  const std::filesystem::path dir = tmpl;
  QuestionRecord q;
  q.database_name = "HISTORY";
  q.question_type = "1";
  q.line1 = "Old text";
  q.answer = "T";
  const RecordBytes old_bytes = encode_record(q);
  q.line1 = "New text";
  const RecordBytes new_bytes = encode_record(q);
  {
    std::ofstream(dir / "TESTS.REC", std::ios::binary).write(old_bytes.data(), kRecordSize);
    int fd = ::open((dir / "TESTS.REC").c_str(), O_RDWR);
    struct stat st {};
    ::fstat(fd, &st);
    UndoJournal journal;
    journal.attach(dir / "TESTS.REC", st.st_dev, st.st_ino);
    journal.save({0, std::string(old_bytes.data(), kRecordSize), kRecordSize, kRecordSize,
                  std::string(new_bytes.data(), kRecordSize), true},
                 "test");
    ASSERT_EQ(::pwrite(fd, new_bytes.data(), kRecordSize, 0), static_cast<ssize_t>(kRecordSize));
    ::close(fd);
  }
  auto record_1 = [&] {
    std::ifstream in(dir / "TESTS.REC", std::ios::binary);
    std::string b(kRecordSize, '\0');
    in.read(b.data(), kRecordSize);
    return b;
  };
  const std::string written(new_bytes.data(), kRecordSize);
  QuestionFile f(dir);
  f.open_question_file();
  EXPECT_EQ(record_1(), written) << "taken back when the bank was opened";
  f.read_question(1);
  EXPECT_EQ(f.record().line1.substr(0, 8), "New text");
  EXPECT_EQ(f.store_new_question(q), 2);
  f.store_changed_question(2, q);
  EXPECT_EQ(record_1(), written) << "taken back by a store";
  std::filesystem::remove_all(dir);
}

}  // namespace
