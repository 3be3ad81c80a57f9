#pragma once
// What the retrieval scenarios share: marked screen images, small generated
// question banks, and typing that takes the Caps Lock of start-up into account.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/keys.h"
#include "store/question_record.h"
#include "harness/images.h"
#include "support/scenario.h"

namespace testbank::testing {

// Each image is a page of its own mark character, so row 25 (which nothing
// writes) tells which image is on the screen.
inline const std::pair<const char*, char> kMarkedImages[] = {
    {"ADVER.001", '1'},    {"ADVER.002", '2'},    {"ADVER.003", '3'},   {"ADVER.004", '4'},
    {"ADVER.005", '5'},    {"KORVAST.MEN", 'K'},  {"RETRIEVE.001", 'R'}, {"RESET.000", 'S'},
    {"DISPLAY.001", 'D'},  {"ALTER.000", 'L'},    {"HELP.000", 'H'},    {"HELP.001", 'I'},
    {"PICKPRTR.000", 'P'}, {"TESTFILL.000", 'F'},
};
inline constexpr std::uint8_t kImageAttr = 0x70;  // black on white: no colour the system draws
inline constexpr int kIntroBells = 4;

inline void write_marked_images(Scenario& s) {
  for (const auto& [name, mark] : kMarkedImages) s.write_file(name, full_page_image(mark, kImageAttr));
}

// The mark of the image on the screen.
inline char image_shown(const Scenario& s) { return s.text(25, 1, 1)[0]; }

// Caps Lock is on after start-up, so a letter typed arrives in the other
// case. This gives the keys to type for the program to receive `text`.
inline std::string keys_for(std::string text) {
  for (char& c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 128 && std::isalpha(u)) c = static_cast<char>(std::isupper(u) ? std::tolower(u) : std::toupper(u));
  }
  return text;
}

inline QuestionRecord question(std::string name, std::string kind, std::string line1) {
  QuestionRecord q;
  q.database_name = std::move(name);
  q.question_type = std::move(kind);
  q.data_line = "DATA OF " + line1;
  q.line1 = std::move(line1);
  return q;
}

// A multiple-choice question whose answer is B, "SEVEN".
inline QuestionRecord multiple_choice(std::string name, std::string line1) {
  QuestionRecord q = question(std::move(name), "2", std::move(line1));
  q.choice_a = "FOUR";
  q.choice_b = "SEVEN";
  q.choice_c = "NINE";
  q.answer = "B";
  return q;
}

// TESTS.REC from the records in order; nullopt is an empty record (354 zero bytes).
inline void write_bank(const Scenario& s, const std::vector<std::optional<QuestionRecord>>& records) {
  std::string bytes;
  for (const auto& r : records) {
    if (r) {
      RecordBytes b = encode_record(*r);
      bytes.append(b.data(), b.size());
    } else {
      bytes.append(kRecordSize, '\0');
    }
  }
  s.write_file("TESTS.REC", bytes);
}

// Record n of TESTS.REC as it is on disk.
inline QuestionRecord record_on_disk(const Scenario& s, int n) {
  std::string bytes = s.file("TESTS.REC").substr(static_cast<size_t>(n - 1) * kRecordSize, kRecordSize);
  RecordBytes b{};
  std::copy(bytes.begin(), bytes.end(), b.begin());
  return decode_record(b);
}

using Bank = std::vector<std::optional<QuestionRecord>>;

// A scenario whose working directory holds the marked images and, when one
// is given, the bank as TESTS.REC.
class BankScenario : public Scenario {
 public:
  explicit BankScenario(const std::optional<Bank>& bank = std::nullopt) {
    write_marked_images(*this);
    if (bank) write_bank(*this, *bank);
  }
};

// From the intro to the display of the first question of `name`, keeping
// the test (N) at the test set-up.
inline Scenario& retrieve(Scenario& s, const std::string& name, const std::string& setup = "N") {
  s.from_menu().type("2").line(keys_for(name)).type(keys_for(setup));
  return s;
}

// The position counter at row 2, column 30, and the FOR line at row 2, column 44.
inline std::string counter_shown(const Scenario& s) { return s.text(2, 30, 4); }
inline std::string line1_shown(const Scenario& s) { return s.text(14, 5, 72); }

}  // namespace testbank::testing
