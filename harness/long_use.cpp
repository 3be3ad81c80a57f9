#include "harness/long_use.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/dispatcher.h"
#include "printer/printer_channel.h"
#include "console/text_console.h"
#include "session/app.h"
#include "store/question_record.h"
#include "harness/images.h"

namespace testbank::testing {

namespace {

// One screen move: the keys that make it, as the device hands them over
// (Caps Lock is on after start-up, so letters are in the other case).
struct Move {
  std::vector<std::string> keys;
};

std::vector<std::string> line_keys(const std::string& typed) {
  std::vector<std::string> keys;
  for (char c : typed) keys.emplace_back(1, c);
  keys.emplace_back("\r");
  return keys;
}

const std::vector<Move>& round_of_moves() {
  static const std::vector<Move> round = {
      {{"1"}},                  // main menu -> entry form
      {line_keys("math")},      // name -> question type
      {line_keys("h")},         // help, first page
      {{" "}},                  // second page
      {{" "}},                  // back to the form
      {line_keys("m")},         // main menu
      {{"2"}},                  // retrieval: the name prompt
      {line_keys("math")},      // -> test set-up
      {{"n"}},                  // -> the first question on display
      {{std::string("\0M", 2)}},  // next question
      {{std::string("\0K", 2)}},  // previous question
      {{"h"}},                  // help, first page
      {{" "}},                  // second page
      {{" "}},                  // back to the display
      {{"m"}},                  // main menu
  };
  return round;
}

constexpr char kMenuMark = 'K';

struct Finished {};

// Types the round again and again; keeps only the mark of the last frame.
class RoundDevice : public ConsoleDevice {
 public:
  RoundDevice(long moves, long every, const std::function<void(long)>& at_checkpoint)
      : moves_(moves), every_(every), at_checkpoint_(at_checkpoint) {}

  void present(const Screen& screen) override { mark_ = screen.at(kRows, 1).ch; }
  std::optional<std::string> read_key(Millis timeout) override {
    if (!started_) {  // the intro: a key ends it
      if (timeout == Millis{0}) return std::nullopt;
      started_ = true;
      return " ";
    }
    const auto& round = round_of_moves();
    if (key_ == 0) {
      if (move_ == 0) {
        ++result.rounds;
        if (mark_ != kMenuMark) ++result.off_round;
      }
      if (result.moves == moves_) throw Finished{};
    }
    std::string k = round[move_].keys[key_];
    if (++key_ == round[move_].keys.size()) {
      key_ = 0;
      move_ = (move_ + 1) % round.size();
      ++result.moves;
      if (every_ > 0 && result.moves % every_ == 0 && at_checkpoint_) at_checkpoint_(result.moves);
    }
    now_ += Millis{1};
    return k;
  }
  void bell() override {}
  void tone(int, int) override {}
  Millis now() override { return now_; }
  void sleep_until(Millis when) override { if (when > now_) now_ = when; }

  LongUseResult result;

 private:
  long moves_, every_;
  const std::function<void(long)>& at_checkpoint_;
  bool started_ = false;
  size_t move_ = 0, key_ = 0;
  unsigned char mark_ = 0;
  Millis now_{0};
};

// A working directory with marked images and three questions of MATH.
class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "testbank-long-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
    const std::pair<const char*, char> images[] = {
        {"ADVER.001", '1'}, {"ADVER.002", '2'},     {"ADVER.003", '3'},  {"ADVER.004", '4'},
        {"ADVER.005", '5'}, {"KORVAST.MEN", kMenuMark}, {"RETRIEVE.001", 'R'}, {"RESET.000", 'S'},
        {"DISPLAY.001", 'D'}, {"TESTFILL.000", 'F'}, {"HELP.000", 'H'},  {"HELP.001", 'I'},
        {"PICKPRTR.000", 'P'}, {"ALTER.000", 'L'}};
    for (const auto& [name, mark] : images) write(name, full_page_image(mark, 0x70));
    std::string bank;
    for (const char* line1 : {"FIRST", "SECOND", "THIRD"}) {
      QuestionRecord q;
      q.database_name = "MATH";
      q.question_type = "1";
      q.line1 = line1;
      q.answer = "T";
      RecordBytes b = encode_record(q);
      bank.append(b.data(), b.size());
    }
    write("TESTS.REC", bank);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  std::filesystem::path path_;
};

}  // namespace

LongUseResult run_long_use(long moves, long checkpoint_every,
                           const std::function<void(long)>& at_checkpoint) {
  ScratchDir dir;
  RoundDevice device(moves, checkpoint_every, at_checkpoint);
  TextConsole console(device);
  App app(console, ImageLibrary(dir.path()), dir.path(), make_printer_port("/dev/null"));
  try {
    run_dispatcher(app, {Op::start_up});
  } catch (const Finished&) {
  }
  return device.result;
}

long peak_memory_kb(const std::string& status_file) {
  std::ifstream in(status_file);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

}  // namespace testbank::testing
