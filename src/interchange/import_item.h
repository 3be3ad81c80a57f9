#pragma once
// What the GIFT and Moodle XML readers find in a file, item by item, before
// the items are fitted into question records.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testbank {

enum class ItemKind { category, description, true_false, multiple_choice, fill_in, refused };

// An answer's weight in percent of the marks: 100 right, 0 wrong, anything
// else partial credit; kept as the file writes it, for the refusal.
struct Weight {
  enum Kind { right, wrong, partial, not_a_number };
  Kind kind = wrong;
  std::string written;  // without the '%'
};

// A weight as a decimal number (an optional sign, digits, an optional
// fraction): 100 and 0 in any spelling are right and wrong.
Weight read_weight(std::string_view written);
inline Weight right_weight() { return {Weight::right, "100"}; }
inline Weight wrong_weight() { return {Weight::wrong, "0"}; }

struct WeightedAnswer {
  std::u32string text;
  Weight weight;
};

struct ImportItem {
  int line = 0;       // where the item starts in the file
  ItemKind kind = ItemKind::refused;
  std::string title;  // the question's name in the file, UTF-8, for messages
  // category: the last part of the path that names something, and title
  // the path; otherwise the question text,
  // with kBreakMark, kBlockMark and kHardSpace marks (rich_text.h).
  std::u32string text;
  std::vector<WeightedAnswer> answers;  // choices, or a blank's accepted answers
  std::vector<std::u32string> blanks;   // fill in the blanks: one answer per blank
  bool truth = false;                   // true/false: the right answer
  std::string refusal;                  // refused: why
  std::vector<std::string> warnings;    // what was dropped
};

// Where a reader hands each item, in file order, as soon as it is read, so
// that no list of a whole file's items need be kept.
using ItemSink = std::function<void(ImportItem&&)>;

// A short answer's (or a cloze blank's) answers into the item: its first
// right answer becomes a blank; other right answers and answers with partial
// credit are dropped with a warning, wrong ones silently. False, and the
// refusal set, when no answer is right or a weight is not a number. Empty
// answers are no answers, unless keep_empty.
bool keep_short_answer(const std::vector<WeightedAnswer>& answers, ImportItem& item, bool keep_empty = false);

// A file that cannot be read as its format: nothing of it is stored.
struct FormatError : std::runtime_error {
  FormatError(int line, const std::string& message) : std::runtime_error(message), line(line) {}
  int line;
};

}  // namespace testbank
