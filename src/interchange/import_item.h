#pragma once
// What the GIFT and Moodle XML readers find in a file, item by item, before
// the items are fitted into question records.
#include <stdexcept>
#include <string>
#include <vector>

namespace testbank {

enum class ItemKind { category, description, true_false, multiple_choice, fill_in, refused };

struct WeightedAnswer {
  std::u32string text;
  int weight;  // percent of the marks: 100 right, 0 wrong
};

struct ImportItem {
  int line = 0;       // where the item starts in the file
  ItemKind kind = ItemKind::refused;
  std::string title;  // the question's name in the file, UTF-8, for messages
  // category: the last component of the path; otherwise the question text,
  // with kBreakMark, kBlockMark and kHardSpace marks (rich_text.h).
  std::u32string text;
  std::vector<WeightedAnswer> answers;  // choices, or a blank's accepted answers
  std::vector<std::u32string> blanks;   // fill in the blanks: one answer per blank
  bool truth = false;                   // true/false: the right answer
  std::string refusal;                  // refused: why
  std::vector<std::string> warnings;    // what was dropped
};

// A file that cannot be read as its format: nothing of it is stored.
struct FormatError : std::runtime_error {
  FormatError(int line, const std::string& message) : std::runtime_error(message), line(line) {}
  int line;
};

// The last component of a category path ("$course$/top/MATH" gives "MATH";
// "//" is a slash inside a component).
std::u32string last_category_component(std::u32string_view path);

// The text a category path has for a data base name (its inverse).
std::u32string category_path(std::u32string_view name);

}  // namespace testbank
