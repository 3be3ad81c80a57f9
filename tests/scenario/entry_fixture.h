#pragma once
// A scenario that starts on an empty entry form: the program's own start-up,
// the main menu, key 1. The screen images are the test's own, each a page of
// one mark character, so a test sees which image is shown and which cells
// the form drew over it.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "form/field_table.h"
#include "app/dispatcher.h"
#include "harness/images.h"
#include "support/scenario.h"

namespace testbank::testing {

inline constexpr char kFormMark = '.';
inline constexpr int kStartUpBells = 4;

inline void write_entry_images(Scenario& s) {
  for (const char* n : {"ADVER.001", "ADVER.002", "ADVER.003", "ADVER.004", "ADVER.005"})
    s.write_file(n, full_page_image('a', 0x07));
  s.write_file("KORVAST.MEN", full_page_image('m', 0x1F));
  s.write_file("TESTFILL.000", full_page_image(kFormMark, 0x17));
  s.write_file("HELP.000", full_page_image('0', 0x1E));
  s.write_file("HELP.001", full_page_image('1', 0x1E));
  s.write_file("DISPLAY.001", full_page_image('d', 0x1E));
  s.write_file("RETRIEVE.001", full_page_image('r', 0x1E));
}

// The keys that deliver `text` while Caps Lock is on: letters swapped in case.
inline std::string caps(std::string text) {
  for (char& c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) c = static_cast<char>(std::isupper(u) ? std::tolower(u) : std::toupper(u));
  }
  return text;
}

class EntryScenario : public Scenario {
 public:
  // open: go through start-up and key 1 to the empty form.
  explicit EntryScenario(bool open = true) {
    write_entry_images(*this);
    if (open) from_menu().type("1");
  }

  // One line as the program receives it, then Enter.
  EntryScenario& enter(const std::string& text) {
    line(caps(text));
    return *this;
  }
  // One key as the program receives it.
  EntryScenario& key(const std::string& k) {
    press(caps(k));
    return *this;
  }
  int bells_after_start() const { return bells() - kStartUpBells; }

  // The cells from (row, col) hold text, all in colour fg/bg.
  ::testing::AssertionResult shows(int row, int col, const std::string& text, int fg, int bg) const {
    return shows_on(screen(), row, col, text, fg, bg);
  }
  // Some frame shown during the run had text at (row, col) in colour fg/bg.
  ::testing::AssertionResult showed_in(int row, int col, const std::string& text, int fg, int bg) {
    for (const Screen& f : device().frames())
      if (shows_on(f, row, col, text, fg, bg)) return ::testing::AssertionSuccess();
    if (shows_on(screen(), row, col, text, fg, bg)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no frame showed \"" << text << "\" at " << row << "," << col
                                         << " in " << fg << "/" << bg;
  }

  // The field whose input the program is waiting in: the cursor is there.
  bool waits_in(int field) const {
    Place p = field_spec(field).input;
    return screen().cursor_row() == p.row && screen().cursor_col() == p.col;
  }
  bool waits_at_save_prompt() const { return text(10, 40, 26) == "   S = SAVE - R = REDO    "; }

  std::string rec() const { return file("TESTS.REC"); }

  static ::testing::AssertionResult shows_on(const Screen& s, int row, int col, const std::string& text,
                                             int fg, int bg) {
    std::string got = s.text(row, col, static_cast<int>(text.size()));
    if (got != text)
      return ::testing::AssertionFailure() << "at " << row << "," << col << " \"" << got << "\", wanted \""
                                           << text << "\"";
    for (int i = 0; i < static_cast<int>(text.size()); ++i)
      if (s.at(row, col + i).attr != attribute_of(fg, bg))
        return ::testing::AssertionFailure() << "cell " << row << "," << col + i << " has attribute "
                                             << int(s.at(row, col + i).attr) << ", wanted " << fg << "/" << bg;
    return ::testing::AssertionSuccess();
  }
};

// A record made by hand: 354 spaces with texts placed at their offsets.
inline std::string record_bytes(std::initializer_list<std::pair<int, std::string>> placed) {
  std::string r(354, ' ');
  for (const auto& [offset, text] : placed) r.replace(static_cast<size_t>(offset), text.size(), text);
  return r;
}

// The keys of one question, field by field, for the visits of its kind.
struct TypedQuestion {
  const char* what;
  std::vector<std::string> lines;  // what is entered, in the order the fields come
  std::string bytes;                // the record it is stored as
};

inline TypedQuestion true_false_question() {
  return {"true and false",
          {"HISTORY", "1", "Dates", "The war ended in 1945", "", "T"},
          record_bytes({{0, "HISTORY"}, {10, "1"}, {14, "Dates"}, {86, "The war ended in 1945"}, {290, "T"}})};
}
inline TypedQuestion multiple_choice_question() {
  return {"multiple choice",
          {"MATH", "2", "Sums", "2 + 2 =", "pick one", "3", "4", "22", "B"},
          record_bytes({{0, "MATH"}, {10, "2"}, {14, "Sums"}, {86, "2 + 2 ="}, {158, "pick one"}, {230, "3"},
                        {250, "4"}, {270, "22"}, {290, "B"}})};
}
inline TypedQuestion fill_in_question() {
  return {"fill in the blanks",
          {"WORDS", "3", "Verbs", "I ___ you ___ us ___", "", "see", "hear", "tell"},
          record_bytes({{0, "WORDS"}, {10, "3"}, {14, "Verbs"}, {86, "I ___ you ___ us ___"}, {294, "see"},
                        {314, "hear"}, {334, "tell"}})};
}

}  // namespace testbank::testing
