// A power cut keeps of the writes since the last sync any subset, in any
// order (a write may also reach the disk only in part). Each change of the
// bank is recorded call by call; every state a cut could leave is built,
// the bank opened (which puts right a change left unfinished), and every
// record must then be old, whole new or empty, and a change of many records
// must be there whole or not at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "store/file_io.h"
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
  for (int f = 3; f <= kFieldCount; ++f) q.field(f) = std::string(80, static_cast<char>('a' + f));
  return q;
}

std::string record_of(const std::string& name) {
  RecordBytes b = encode_record(question(name));
  return std::string(b.data(), b.size());
}

// One call the store made, by file name.
struct Op {
  enum Kind { write, sync, set_length, rename, remove, sync_dir } kind;
  std::string path, to;  // to: a rename's new name
  off_t offset = 0;
  std::string bytes;
};

std::string path_of(int fd) {
  char buf[4096];
  ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : "";
}

struct Recorder : store_io::IoWatcher {
  Recorder() { store_io::set_io_watcher(this); }
  ~Recorder() override { store_io::set_io_watcher(nullptr); }
  void wrote(int fd, const char* buf, std::size_t size, off_t offset) override {
    ops.push_back({Op::write, path_of(fd), "", offset, std::string(buf, size)});
  }
  void synced(int fd) override { ops.push_back({Op::sync, path_of(fd), "", 0, ""}); }
  void length_set(int fd, off_t length) override { ops.push_back({Op::set_length, path_of(fd), "", length, ""}); }
  void renamed(const std::string& from, const std::string& to) override { ops.push_back({Op::rename, from, to, 0, ""}); }
  void removed(const std::string& path) override { ops.push_back({Op::remove, path, "", 0, ""}); }
  void directory_synced(const std::string& dir) override {
    ops.push_back({Op::sync_dir, std::filesystem::weakly_canonical(dir).string(), "", 0, ""});
  }
  std::vector<Op> ops;
};

using Files = std::map<std::string, std::string>;  // what the directory holds, by path

void apply(Files& files, const Op& op, std::size_t keep = SIZE_MAX) {
  switch (op.kind) {
    case Op::write: {
      std::string& f = files[op.path];
      const std::string part = op.bytes.substr(0, keep);
      if (f.size() < op.offset + part.size()) f.resize(op.offset + part.size(), '\0');
      f.replace(static_cast<std::size_t>(op.offset), part.size(), part);
      break;
    }
    case Op::set_length: files[op.path].resize(static_cast<std::size_t>(op.offset), '\0'); break;
    case Op::rename:
      if (files.count(op.path)) {
        files[op.to] = files[op.path];
        files.erase(op.path);
      }
      break;
    case Op::remove: files.erase(op.path); break;
    default: break;
  }
}

// Whether op i is on the disk for certain once the calls before `cut` were
// made: a sync of its file (a write, a length) or of its directory (a
// rename, a removal) came after it.
bool durable(const std::vector<Op>& ops, std::size_t i, std::size_t cut) {
  const Op& op = ops[i];
  for (std::size_t j = i + 1; j < cut; ++j) {
    const Op& s = ops[j];
    if ((op.kind == Op::write || op.kind == Op::set_length) && s.kind == Op::sync && s.path == op.path) return true;
    if ((op.kind == Op::rename || op.kind == Op::remove) && s.kind == Op::sync_dir &&
        std::filesystem::path(op.path).parent_path() == s.path)
      return true;
  }
  return op.kind == Op::sync || op.kind == Op::sync_dir;
}

// Calls fn with every state a power cut could leave: for each cut, the
// durable calls in order, then any subset of the others in any order; and
// each of those others cut to its first 512 bytes.
template <class Check>
void each_state_after_a_cut(const Files& start, const std::vector<Op>& ops, Check&& check) {
  for (std::size_t cut = 0; cut <= ops.size(); ++cut) {
    Files base = start;
    std::vector<std::size_t> pending;
    for (std::size_t i = 0; i < cut; ++i) {
      if (durable(ops, i, cut)) apply(base, ops[i]);
      else pending.push_back(i);
    }
    ASSERT_LE(pending.size(), 7u) << "too many calls with no sync between them, before call " << cut;
    for (unsigned mask = 0; mask < (1u << pending.size()); ++mask) {
      std::vector<std::size_t> chosen;
      for (std::size_t b = 0; b < pending.size(); ++b)
        if (mask & (1u << b)) chosen.push_back(pending[b]);
      do {
        Files state = base;
        for (std::size_t i : chosen) apply(state, ops[i]);
        check(state, cut);
      } while (std::next_permutation(chosen.begin(), chosen.end()));
    }
    for (std::size_t torn : pending) {
      if (ops[torn].kind != Op::write || ops[torn].bytes.size() <= 512) continue;
      Files state = base;
      for (std::size_t i : pending) apply(state, ops[i], i == torn ? 512 : SIZE_MAX);
      check(state, cut);
    }
  }
}

class PowerCut : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "power-cut-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = std::filesystem::canonical(tmpl);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string rec() const { return (dir / "TESTS.REC").string(); }

  // Puts the state into the directory, TESTS.REC written over in place (the
  // journal names its inode), opens the bank and returns what it holds.
  std::string open_after(const Files& state) {
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path() != rec()) std::filesystem::remove(e.path());
    for (const auto& [path, bytes] : state) {
      if (path == rec()) {
        std::filesystem::resize_file(rec(), 0);
        std::fstream(rec(), std::ios::binary | std::ios::in | std::ios::out) << bytes;
      } else {
        std::ofstream(path, std::ios::binary) << bytes;
      }
    }
    QuestionFile f(dir);
    f.open_question_file();
    return read_file(rec());
  }

  // Records the change, then checks each state a cut could leave.
  void check_change(const std::string& bank, const std::function<void(QuestionFile&)>& change, bool whole) {
    std::ofstream(rec(), std::ios::binary) << bank;
    std::vector<Op> ops;
    {
      QuestionFile f(dir);
      f.open_question_file();
      Recorder recorder;
      change(f);
      ops = recorder.ops;
    }
    const std::string after = read_file(rec());
    each_state_after_a_cut({{rec(), bank}}, ops, [&](const Files& state, std::size_t cut) {
      const std::string now = open_after(state);
      if (whole) {
        ASSERT_TRUE(now == bank || now == after) << "neither before nor after, cut before call " << cut;
        return;
      }
      const std::size_t records = std::max(now.size(), after.size()) / kRecordSize + 1;
      for (std::size_t n = 0; n < records; ++n) {
        auto rec_of = [&](const std::string& b) {
          std::string r = n * kRecordSize < b.size() ? b.substr(n * kRecordSize, kRecordSize) : "";
          r.resize(kRecordSize, '\0');
          return r;
        };
        const std::string r = rec_of(now);
        ASSERT_TRUE(r == rec_of(bank) || r == rec_of(after) || empty_record_head(r.data()))
            << "record " << n + 1 << " torn, cut before call " << cut;
      }
    });
  }

  std::filesystem::path dir;
};

std::string bank_of(int n) {
  std::string b;
  for (int i = 1; i <= n; ++i) b += record_of("OLD" + std::to_string(i));
  return b;
}

TEST_F(PowerCut, ANewQuestionIsOldWholeNewOrEmpty) {
  check_change(bank_of(3), [](QuestionFile& f) { f.store_new_question(question("NEW")); }, false);
}

TEST_F(PowerCut, ANewQuestionWhoseHeadStraddlesAPageIsOldWholeNewOrEmpty) {
  check_change(bank_of(1967), [](QuestionFile& f) { f.store_new_question(question("NEW")); }, false);
}

TEST_F(PowerCut, AChangedQuestionIsOldOrWholeNew) {
  check_change(bank_of(3), [](QuestionFile& f) { f.store_changed_question(2, question("CHANGED")); }, false);
}

TEST_F(PowerCut, AnImportIsThereWholeOrNotAtAll) {
  std::string bank = bank_of(5);
  bank.replace(kRecordSize, kRecordSize, std::string(kRecordSize, '\0'));
  check_change(bank, [](QuestionFile& f) { f.store_new_questions(std::vector<QuestionRecord>(12, question("NEW")), 1s); },
               true);
}

TEST_F(PowerCut, ARangeEditIsThereWholeOrNotAtAll) {
  check_change(bank_of(6),
               [](QuestionFile& f) {
                 f.edit_bank([](std::string_view b) {
                   return RangeEdit{kRecordSize, std::string(b.substr(2 * kRecordSize)), b.size() - kRecordSize};
                 }, 1s);
               },
               true);
}

}  // namespace
