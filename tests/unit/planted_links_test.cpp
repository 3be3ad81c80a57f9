// Links in a directory other users can write to: PRINTER.TXT and TESTS.REC
// are followed through a symbolic link only when the user running the
// program or root owns it. A link another user planted is refused with a
// message naming it, and the file it names is left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/runtime_failure.h"
#include "printer/printer_channel.h"
#include "store/question_file.h"

using namespace testbank;

namespace {

constexpr uid_t kNobody = 65534;

class LinkDir {
 public:
  LinkDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "testbank-links-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
    path_ = tmpl;
    std::ofstream(path_ / "victim") << "VICTIM'S OWN\n";
  }
  ~LinkDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }
  std::string victim() const {
    std::ifstream in(path_ / "victim", std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // `name` made a link to the victim, owned by `owner`.
  void link(const std::string& name, uid_t owner) const {
    std::filesystem::create_symlink(path_ / "victim", path_ / name);
    if (::lchown((path_ / name).c_str(), owner, static_cast<gid_t>(-1)) != 0) throw std::runtime_error("lchown");
  }

 private:
  std::filesystem::path path_;
};

std::string failure_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeFailure& f) {
    return f.message;
  }
  return "";
}

void print_a_line(const std::filesystem::path& dir) {
  PrinterChannel channel(make_printer_port("", dir));
  channel.printer_line({std::string("QUESTION LINE")});
  channel.close();
}

void store_a_question(const std::filesystem::path& dir) {
  QuestionFile file(dir);
  file.open_question_file();
  QuestionRecord record;
  record.database_name = "MATH";
  record.line1 = "QUESTION LINE";
  file.store_new_question(record);
}

}  // namespace

TEST(PlantedLinks, FollowedOnlyWhenTheUserOrRootOwnsThem) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a link of another user's needs root";
  struct Case {
    const char* file;
    std::function<void(const std::filesystem::path&)> use;
  };
  const Case cases[] = {{"PRINTER.TXT", print_a_line}, {"TESTS.REC", store_a_question}};
  for (const Case& c : cases) {
    {
      LinkDir dir;
      dir.link(c.file, kNobody);
      EXPECT_EQ(failure_of([&] { c.use(dir.path()); }),
                "Link owned by another user: " + (dir.path() / c.file).string())
          << c.file;
      EXPECT_EQ(dir.victim(), "VICTIM'S OWN\n") << c.file;
      EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / c.file)) << c.file;
    }
    {  // a link of the user's own (root's, here) keeps working
      LinkDir dir;
      dir.link(c.file, ::geteuid());
      EXPECT_EQ(failure_of([&] { c.use(dir.path()); }), "") << c.file;
      EXPECT_NE(dir.victim().find("QUESTION LINE"), std::string::npos) << c.file;
    }
  }
}

// TEMP1 in a directory where this user cannot make a file is written over
// in place, but never through a link: whoever could put one there would
// choose which of this user's files gets the search key.
TEST(PlantedLinks, TheSearchKeyIsNeverWrittenThroughALink) {
  if (::geteuid() != 0) GTEST_SKIP() << "a directory of another user's needs root";
  LinkDir bank, victims;
  ASSERT_EQ(::chmod(bank.path().c_str(), 0755), 0);  // readable, not writable, by nobody
  ASSERT_EQ(::chown(victims.path().c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chown((victims.path() / "victim").c_str(), kNobody, kNobody), 0);
  std::filesystem::create_symlink(victims.path() / "victim", bank.path() / "TEMP1");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {  // nobody, in root's directory
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) _exit(2);
    QuestionFile file(bank.path());
    try {
      file.pad_search_key("MATH");
    } catch (const RuntimeFailure&) {
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(victims.victim(), "VICTIM'S OWN\n");
}
