#pragma once
// The items of a GIFT or Moodle XML file fitted into question records: a
// description gives the data line of the question after it, the category the
// data base name, and every text must fit its field in code page 437.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interchange/import_item.h"
#include "store/question_record.h"

namespace testbank {

struct PlannedQuestion {
  int line = 0;
  int ordinal = 0;                      // question N of the file
  std::string title;                    // its name in the file
  // What is stored, when it fits: held apart, for most planned questions of
  // a large file have none.
  std::unique_ptr<QuestionRecord> record;
  std::string refusal;                  // why not, when it does not
  bool skipped = false;                 // a description with no question after it
  std::vector<std::string> warnings;
};

// Fits a file's items into records one at a time, in file order: each
// planned question goes to done as soon as it is known (a description waits
// for the item after it, whose data line it gives), so that nothing of the
// file but the current category and description is kept.
// name: the --name given (CP437, at most 10 characters), which puts every
// question under it whatever the categories say. Questions that fit past
// the first most_records of them are refused as finding the bank full, and
// their records never kept (no bank holds more than 9999).
class ImportPlanner {
 public:
  using Sink = std::function<void(PlannedQuestion&&)>;
  ImportPlanner(std::optional<std::string> name, std::size_t most_records, Sink done);
  void add(ImportItem&& item);
  // The end of the file: a description still waiting has no question.
  void finish();

 private:
  struct Category {
    std::u32string name;  // empty when no part of the path names one
    std::string path;
  };
  void skip_description(const std::string& reason);
  PlannedQuestion plan_question(ImportItem& item);
  std::string database_name(std::string& refusal) const;

  std::optional<std::string> name_;
  std::size_t most_records_;
  Sink done_;
  std::size_t fitting_ = 0;
  int ordinal_ = 0;
  std::optional<Category> category_;
  std::optional<ImportItem> description_;
};

// Every item planned at once.
std::vector<PlannedQuestion> plan_import(const std::vector<ImportItem>& items,
                                         const std::optional<std::string>& name,
                                         std::size_t most_records = SIZE_MAX);

// The question text split into line 1 and line 2: at its line break, else
// wrapped at the last space that leaves at most 72 characters in line 1.
// Nothing when it has more than one break or cannot be wrapped into 2 x 72.
std::optional<std::pair<std::u32string, std::u32string>> split_question_lines(std::u32string_view text);

}  // namespace testbank
