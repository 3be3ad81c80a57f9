// TESTS.REC through bad luck: writers killed at random moments, several
// processes storing at once, a file-size limit, a full disk over a hole,
// readers beside writers, and TEMP1 shared by two programs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <cstdlib>
#include <thread>

#include "base/runtime_failure.h"
#include "support/stop_at_write.h"
#include "store/question_file.h"
#include "support/files.h"

using namespace testbank;
using testbank::test::make_temp_dir;
using testbank::test::read_file;

namespace {

// A question whose every field is filled, so that a record cut anywhere
// differs from the whole one.
QuestionRecord full_question(const std::string& name, int version) {
  QuestionRecord q;
  q.database_name = name;
  q.question_type = "2";
  for (int f = 3; f <= kFieldCount; ++f) {
    const std::string unit = std::to_string(version) + static_cast<char>('a' + f);
    while (q.field(f).size() < 80) q.field(f) += unit;  // the version all along the record
  }
  return q;
}

std::string bytes_of(const QuestionRecord& q) {
  RecordBytes b = encode_record(q);
  return std::string(b.data(), b.size());
}

bool reads_as_empty(const std::string& r) {
  return r[0] == 0 && r[1] == 0 && r[2] == 0 && (r[3] == 0 || static_cast<unsigned char>(r[3]) == 0x80);
}

std::string record_read(QuestionFile& f, int n) {
  f.read_question(n);
  return std::string(f.record_area().data(), kRecordSize);
}

// Writes whole lines to a pipe: each says what a store that returned did.
void report(int fd, const std::string& line) {
  std::string l = line + "\n";
  if (::write(fd, l.data(), l.size()) != static_cast<ssize_t>(l.size())) ::_exit(3);
}

std::vector<std::string> read_lines(int fd) {
  std::string all;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) all.append(buf, static_cast<size_t>(n));
  std::vector<std::string> lines;
  std::istringstream in(all);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

class StoreFaults : public ::testing::Test {
 protected:
  void SetUp() override { dir = make_temp_dir("store-faults", /*in_memory=*/true); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path rec() const { return dir / "TESTS.REC"; }
  void write_bank(int n) const {
    std::string b;
    for (int i = 1; i <= n; ++i) b += bytes_of(full_question("OLD" + std::to_string(i), 0));
    std::ofstream(rec(), std::ios::binary) << b;
  }
  std::filesystem::path dir;
};

// ---- Writers killed at random moments ---------------------------------------

constexpr int kOldRecords = 10;  // records 1-5 are changed, new ones follow

// Stores new questions and changes records 1-5 in turn until killed,
// reporting each store that returned: "N n i" (new question i in record n)
// or "C n v" (record n changed to version v).
[[noreturn]] void store_until_killed(const std::filesystem::path& dir, int out, int seed) {
  QuestionFile f(dir);
  f.open_question_file();
  for (int i = 1;; ++i) {
    if (i % 3 == 0) {
      int n = 1 + (i / 3) % 5;
      f.store_changed_question(n, full_question("OLD" + std::to_string(n), seed * 100000 + i));
      report(out, "C " + std::to_string(n) + " " + std::to_string(seed * 100000 + i));
    } else {
      int n = f.store_new_question(full_question("NEW", seed * 100000 + i));
      report(out, "N " + std::to_string(n) + " " + std::to_string(seed * 100000 + i));
    }
  }
}

TEST_F(StoreFaults, WritersKilledAtRandomMomentsLeaveOldWholeNewOrEmptyRecords) {
  write_bank(kOldRecords);
  std::mt19937 random(12345);
  std::map<int, std::string> last_returned;  // record -> bytes a returned store put there
  for (int i = 1; i <= kOldRecords; ++i) last_returned[i] = bytes_of(full_question("OLD" + std::to_string(i), 0));
  constexpr int kTrials = 300;
  for (int trial = 1; trial <= kTrials; ++trial) {
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipe_fds[0]);
      store_until_killed(dir, pipe_fds[1], trial);
    }
    ::close(pipe_fds[1]);
    timespec delay{0, std::uniform_int_distribution<long>(0, 1'500'000)(random)};
    ::nanosleep(&delay, nullptr);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
    for (const std::string& line : read_lines(pipe_fds[0])) {
      char kind = 0;
      int n = 0, v = 0;
      ASSERT_EQ(std::sscanf(line.c_str(), "%c %d %d", &kind, &n, &v), 3) << line;
      last_returned[n] = bytes_of(full_question(kind == 'C' ? "OLD" + std::to_string(n) : "NEW", v));
    }
    ::close(pipe_fds[0]);
    QuestionFile f(dir);  // opening puts right a write the kill cut off
    f.open_question_file();
    const int records = static_cast<int>(std::filesystem::file_size(rec()) / kRecordSize) + 1;
    for (int n = 1; n <= records; ++n) {
      const std::string r = record_read(f, n);
      auto returned = last_returned.find(n);
      if (returned != last_returned.end() && r == returned->second) continue;
      if (reads_as_empty(r) && returned == last_returned.end()) continue;  // a new record the kill cut off
      // Otherwise it must be a whole question the killed writer was storing.
      QuestionRecord q = decode_record(*reinterpret_cast<const RecordBytes*>(r.data()));
      int v = std::atoi(q.data_line.c_str());
      const std::string name = n <= kOldRecords ? "OLD" + std::to_string(n) : "NEW";
      ASSERT_EQ(r, bytes_of(full_question(name, v))) << "record " << n << " is torn after trial " << trial;
      ASSERT_EQ(v / 100000, trial) << "record " << n << " holds a store that never returned";
      last_returned[n] = r;
    }
    ASSERT_FALSE(std::filesystem::exists(dir / "TESTS.JNL")) << "the journal was not put right";
  }
}

// ---- Several processes storing at once ----------------------------------------

TEST_F(StoreFaults, SeveralProcessesStoringAtOnceKeepEveryReturnedStoreInItsOwnRecord) {
  constexpr int kWriters = 4, kEach = 200;
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipe_fds[0]);
      QuestionFile f(dir);
      f.open_question_file();
      for (int i = 0; i < kEach; ++i) {
        int v = w * 1000 + i;
        int n = f.store_new_question(full_question("W" + std::to_string(w), v));
        report(pipe_fds[1], std::to_string(n) + " " + std::to_string(w) + " " + std::to_string(v));
      }
      ::_exit(0);
    }
    children.push_back(child);
  }
  ::close(pipe_fds[1]);
  std::vector<std::string> lines = read_lines(pipe_fds[0]);
  ::close(pipe_fds[0]);
  for (pid_t c : children) {
    int status = 0;
    ::waitpid(c, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  ASSERT_EQ(lines.size(), size_t(kWriters * kEach));
  const std::string file = read_file(rec());
  ASSERT_EQ(file.size(), size_t(kWriters * kEach) * kRecordSize);
  std::set<int> used;
  for (const std::string& line : lines) {
    int n = 0, w = 0, v = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%d %d %d", &n, &w, &v), 3);
    EXPECT_TRUE(used.insert(n).second) << "record " << n << " given twice";
    EXPECT_EQ(file.substr(size_t(n - 1) * kRecordSize, kRecordSize), bytes_of(full_question("W" + std::to_string(w), v)))
        << "record " << n;
  }
}

// ---- Readers beside writers -------------------------------------------------

// A writer changes record 3 back and forth and stores new questions while
// this process reads: every record read is whole, one by one or in blocks.
TEST_F(StoreFaults, ReadsBesideAWriterOnlySeeWholeRecords) {
  write_bank(12);  // record 12 crosses the first page of the file
  const std::string versions[] = {bytes_of(full_question("OLD12", 0)), bytes_of(full_question("OLD12", 1)),
                                  bytes_of(full_question("OLD12", 2))};
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    QuestionFile f(dir);
    f.open_question_file();
    for (int i = 0;; ++i) f.store_changed_question(12, full_question("OLD12", 1 + i % 2));
  }
  QuestionFile f(dir);
  f.open_question_file();
  int torn = 0;
  for (int i = 0; i < 100000; ++i) {
    std::string r;
    if (i % 2) {
      r = record_read(f, 12);
    } else {
      ScanReads reads(f);
      reads.read_question(11);
      reads.read_question(12);
      r.assign(f.record_area().data(), kRecordSize);
    }
    if (r != versions[0] && r != versions[1] && r != versions[2]) ++torn;
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(torn, 0);
}

// ---- A file-size limit --------------------------------------------------------

// In a child with SIGXFSZ at its default (it ends the process), a limit that
// cuts the record part way: the store must fail as an ordinary run-time
// failure and take its bytes back off.
TEST_F(StoreFaults, AFileSizeLimitIsAnOrdinaryFailureAndTheRecordIsTakenBack) {
  struct Case {
    const char* what;
    int bank;
    rlim_t limit;
    bool change;
  } cases[] = {
      {"a new record cut after 100 bytes", 5, 5 * kRecordSize + 100, false},
      {"a new record cut after 2 bytes", 5, 5 * kRecordSize + 2, false},
      {"a new record at the limit", 5, 5 * kRecordSize, false},
      {"a new record whose head straddles a page", 11, 11 * kRecordSize + 100, false},
  };
  for (const Case& c : cases) {
    write_bank(c.bank);
    const std::string before = read_file(rec());
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(SIGXFSZ, SIG_DFL);
      QuestionFile f(dir);
      f.open_question_file();
      struct rlimit limit {c.limit, c.limit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      try {
        f.store_new_question(full_question("HALF", 1));
      } catch (const RuntimeFailure&) {
        ::_exit(0);
      }
      ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << c.what << ": " << (WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "no failure reported");
    EXPECT_EQ(read_file(rec()), before) << c.what;
    EXPECT_FALSE(std::filesystem::exists(dir / "TESTS.JNL")) << c.what;
  }
}

// ---- A full disk --------------------------------------------------------------

// A small file system of its own (root only): TESTS.REC with a hole, the
// free record starting in a written page and running into the hole, and the
// disk filled up. The store fails and the record is as it was.
TEST_F(StoreFaults, ADiskFullOverAHoleLeavesTheRecordAsItWas) {
  const auto mnt = dir / "small";
  std::filesystem::create_directory(mnt);
  if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
  struct Unmount {
    std::filesystem::path p;
    ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
  } unmount{mnt};
  {
    QuestionFile f(mnt);
    f.open_question_file();
    for (int i = 1; i <= 11; ++i) f.store_new_question(full_question("OLD", i));  // record 12 crosses 4096
  }
  {  // record 30 written past the end: records 12-29 are a hole
    std::fstream rec(mnt / "TESTS.REC", std::ios::in | std::ios::out | std::ios::binary);
    const RecordBytes far = encode_record(full_question("FAR", 30));
    rec.seekp(29 * kRecordSize);
    rec.write(far.data(), kRecordSize);
  }
  {
    std::ofstream fill(mnt / "FILLER", std::ios::binary);
    const std::string block(4096, 'x');
    while (fill.write(block.data(), block.size())) fill.flush();
  }
  const std::string before = read_file(mnt / "TESTS.REC");
  QuestionFile f(mnt);
  f.open_question_file();
  try {
    f.store_new_question(full_question("NEW", 1));
    ADD_FAILURE() << "the store on a full disk reported success";
  } catch (const RuntimeFailure& e) {
    EXPECT_EQ(e.message, "Disk full");
  }
  EXPECT_EQ(read_file(mnt / "TESTS.REC"), before);
}

// ---- TEMP1 shared by two programs --------------------------------------------

TEST_F(StoreFaults, TwoProgramsMakingSearchKeysEachGetTheirOwnAndTemp1IsNeverHalfWritten) {
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0}, half{0};
  auto keys = [&](const std::string& name) {
    QuestionFile f(dir);
    for (int i = 0; i < 3000; ++i)
      if (f.pad_search_key(name) != fit_width(name, 10)) ++wrong;
  };
  std::thread reader([&] {
    while (!stop) {
      std::string t = read_file(dir / "TEMP1");
      if (!t.empty() && t != "HISTORY   " && t != "MATH      ") ++half;
    }
  });
  std::thread a(keys, "HISTORY"), b(keys, "MATH");
  a.join();
  b.join();
  stop = true;
  reader.join();
  EXPECT_EQ(wrong, 0) << "a search key that is not the typed name";
  EXPECT_EQ(half, 0) << "TEMP1 seen half written";
  EXPECT_EQ(read_file(dir / "TEMP1").size(), 10u);
  for (const auto& e : std::filesystem::directory_iterator(dir))
    EXPECT_TRUE(e.path().filename() == "TEMP1") << "left behind: " << e.path();
}

}  // namespace

// ---- Files this user may not write -----------------------------------------

namespace as_nobody {

// Runs checks in a child that has given up root (whose file permissions
// would otherwise not apply); returns what failed, one line each.
template <class Checks>
std::string run(Checks&& checks) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return "no pipe";
  pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    auto check = [&](bool ok, const std::string& what) {
      if (!ok) report(pipe_fds[1], what);
    };
    checks(check);
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string failed;
  for (const std::string& l : read_lines(pipe_fds[0])) failed += l + "\n";
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed += "the child did not finish\n";
  return failed;
}

std::string failure_of(const std::function<void()>& step) {
  try {
    step();
  } catch (const RuntimeFailure& e) {
    return e.report();
  }
  return "no failure";
}

}  // namespace as_nobody

TEST_F(StoreFaults, UnwritableFilesAndAReadOnlyDirectoryDoAsTheReadmeSays) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to become another user";
  std::filesystem::permissions(dir, std::filesystem::perms(0755));
  write_bank(3);
  for (auto mode : {0000, 0444}) {
    std::filesystem::permissions(rec(), std::filesystem::perms(mode));
    EXPECT_EQ(as_nobody::run([&](auto check) {
                QuestionFile f(dir);
                std::string report = as_nobody::failure_of([&] { f.open_question_file(); });
                check(report == "Permission denied in open_question_file TESTS.REC", report);
              }),
              "")
        << "mode " << mode;
  }
  // A read-only directory: the bank and TEMP1 in it are still written.
  std::filesystem::permissions(rec(), std::filesystem::perms(0666));
  std::ofstream(dir / "TEMP1") << "OLD KEY   ";
  std::filesystem::permissions(dir / "TEMP1", std::filesystem::perms(0666));
  std::filesystem::permissions(dir, std::filesystem::perms(0555));
  EXPECT_EQ(as_nobody::run([&](auto check) {
              QuestionFile f(dir);
              check(f.pad_search_key("MATH") == "MATH      ", "the search key");
              check(read_file(dir / "TEMP1") == "MATH      ", "TEMP1 written in place");
              f.open_question_file();
              check(f.store_new_question(full_question("NEW", 4)) == 4, "the new question's record");
              f.store_changed_question(2, full_question("CHANGED", 2));
              check(record_read(f, 2) == bytes_of(full_question("CHANGED", 2)), "the changed question");
            }),
            "");
  std::filesystem::permissions(dir, std::filesystem::perms(0755));
  std::filesystem::remove(dir / "TEMP1");
  std::filesystem::permissions(dir, std::filesystem::perms(0555));
  EXPECT_EQ(as_nobody::run([&](auto check) {
              QuestionFile f(dir);
              std::string report = as_nobody::failure_of([&] { f.pad_search_key("MATH"); });
              check(report == "Permission denied in pad_search_key TEMP1", report);
            }),
            "");
  std::filesystem::permissions(dir, std::filesystem::perms(0755));
  EXPECT_FALSE(std::filesystem::exists(dir / "TESTS.JNL"));
}

// A journal a killed writer left in a directory that has since become
// read-only: the old record is put back, but the journal cannot be removed,
// and the failure names it.
TEST_F(StoreFaults, AStaleJournalInAReadOnlyDirectoryIsNamedInTheFailure) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to become another user";
  std::filesystem::permissions(dir, std::filesystem::perms(0755));
  write_bank(3);
  std::filesystem::permissions(rec(), std::filesystem::perms(0666));
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {  // killed once the journal is made and the record written
    QuestionFile f(dir);
    f.open_question_file();
    StopAtWrite stop(2);  // the journal, then the record
    f.store_changed_question(2, full_question("CHANGED", 2));
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(std::filesystem::exists(dir / "TESTS.JNL"));
  std::filesystem::permissions(dir, std::filesystem::perms(0555));
  EXPECT_EQ(as_nobody::run([&](auto check) {
              QuestionFile f(dir);
              std::string report = as_nobody::failure_of([&] { f.open_question_file(); });
              check(report == "Permission denied in open_question_file TESTS.JNL", report);
            }),
            "");
  std::filesystem::permissions(dir, std::filesystem::perms(0755));
  EXPECT_EQ(read_file(rec()).substr(kRecordSize, kRecordSize), bytes_of(full_question("OLD2", 0)));
}

namespace {

// The writer that the test below kills: run only by that test, under
// strace, as another user in the read-only directory it names.
TEST(StoreFaultsWriter, ChangesRecordTwoInTheNamedDirectory) {
  const char* d = std::getenv("TESTBANK_KILLED_WRITER_DIR");
  if (!d) GTEST_SKIP() << "run by StoreFaults.AChangeWithoutTheJournalKilledAtAnyWriteIsOldOrWholeNew";
  QuestionFile f(d);
  f.open_question_file();
  f.store_changed_question(2, full_question("CHANGED", 2));
}

// In a read-only directory no journal can be made: a changed question killed
// at each of its writes in turn (strace stops it as the write begins) still
// reads as the old question or the whole new one.
TEST_F(StoreFaults, AChangeWithoutTheJournalKilledAtAnyWriteIsOldOrWholeNew) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to become another user";
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string old_record = bytes_of(full_question("OLD2", 0));
  const std::string new_record = bytes_of(full_question("CHANGED", 2));
  for (int kill_at = 1; kill_at <= 3; ++kill_at) {
    std::filesystem::permissions(dir, std::filesystem::perms(0755));
    write_bank(3);
    std::filesystem::permissions(rec(), std::filesystem::perms(0666));
    std::filesystem::permissions(dir, std::filesystem::perms(0555));
    const std::string before = read_file(rec());
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::setenv("TESTBANK_KILLED_WRITER_DIR", dir.c_str(), 1);
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
      const std::string inject = "inject=pwrite64:signal=KILL:when=" + std::to_string(kill_at);
      ::execlp("strace", "strace", "-qq", "-o", "/dev/null", "-e", "trace=pwrite64", "-e", inject.c_str(),
               self.c_str(), "--gtest_filter=StoreFaultsWriter.*", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 127) << "strace is needed for this test";
    const std::string after = read_file(rec());
    ASSERT_EQ(after.size(), before.size()) << "kill at write " << kill_at;
    const std::string r2 = after.substr(kRecordSize, kRecordSize);
    EXPECT_TRUE(r2 == old_record || r2 == new_record) << "record 2 torn, killed at write " << kill_at;
    EXPECT_EQ(after.substr(0, kRecordSize), before.substr(0, kRecordSize));
    EXPECT_EQ(after.substr(2 * kRecordSize), before.substr(2 * kRecordSize));
  }
  std::filesystem::permissions(dir, std::filesystem::perms(0755));
}

}  // namespace
