// Another program may write TESTS.REC at any time. The scan keeps what it
// read ahead from one move to the next, yet every question shown or printed
// is the one in the file when it is shown or printed.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>
#include <utility>

#include "print_fixture.h"
#include "retrieval_fixture.h"

using namespace testbank;
using namespace testbank::testing;

namespace {

// Record n rewritten the way a program that knows nothing of testbank would:
// through its own descriptor, without a lock.
void other_program_writes(const Scenario& s, int n, const QuestionRecord& q) {
  const RecordBytes bytes = encode_record(q);
  int fd = ::open((s.dir() / "TESTS.REC").c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(n - 1) * kRecordSize),
            static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}

// A bank written a moment ago is read afresh on every move anyway; one
// written in an earlier clock tick is the one whose blocks are kept.
void let_the_bank_settle() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

Bank five_questions() {
  return Bank{question("MATH", "1", "M1"), question("MATH", "1", "M2"), question("HIST", "1", "H1"),
              question("MATH", "1", "M3"), question("MATH", "1", "M4")};
}

// Keeps what it is sent; at the first write it runs `first_write`.
class PortThatActs : public PrinterPort {
 public:
  PortThatActs(std::string& printed, std::function<void()> first_write)
      : printed_(printed), first_write_(std::move(first_write)) {}
  void open() override {}
  void write(std::string_view bytes) override {
    if (first_write_) std::exchange(first_write_, nullptr)();
    printed_.append(bytes);
  }
  void close() override {}

 private:
  std::string& printed_;
  std::function<void()> first_write_;
};

}  // namespace

TEST(BankChanges, AQuestionWrittenBetweenTwoKeysIsShownAsItIsNow) {
  struct Case {
    const char* name;
    std::vector<std::string> moves_before;  // after the first question is shown
    std::string move;
    int changed;  // the record written, which the move shows next
  };
  const Case cases[] = {
      {"MATH", {}, key::right, 2},
      {"MATH", {key::right, key::right}, key::left, 2},
      {"?", {key::right}, key::right, 3},
      {"?", {key::right, key::right, key::right}, key::left, 3},
  };
  for (const Case& c : cases) {
    BankScenario s{five_questions()};
    let_the_bank_settle();
    retrieve(s, c.name);
    for (const std::string& k : c.moves_before) s.press(k);
    s.run();
    other_program_writes(s, c.changed, question(c.changed == 3 ? "HIST" : "MATH", "1", "CHANGED"));
    s.press(c.move);
    s.run(Next{Op::display_commands});
    EXPECT_EQ(s.text(14, 5, 7), "CHANGED") << c.name << ", moved to record " << c.changed;
  }
}

TEST(BankChanges, PrintAllPrintsAQuestionWrittenWhileItRuns) {
  std::string printed;
  Scenario* scenario = nullptr;
  auto port = std::make_unique<PortThatActs>(printed, [&] {
    other_program_writes(*scenario, 4, question("MATH", "1", "WRITTEN DURING THE RUN"));
  });
  Scenario s(std::move(port));
  scenario = &s;
  write_marked_images(s);
  write_bank(s, five_questions());
  let_the_bank_settle();
  retrieve(s, "MATH").type(keys_for("A")).type("1");
  s.run();
  EXPECT_NE(printed.find("WRITTEN DURING THE RUN"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("M3"), std::string::npos) << printed;
}
