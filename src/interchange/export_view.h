#pragma once
// A stored question as the interchange writers see it: its texts without the
// spaces that fill the fields, as Unicode, and its kind and answers.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "interchange/import_item.h"
#include "store/question_record.h"

namespace testbank {

struct NumberedRecord {
  int number;
  QuestionRecord record;
};

struct ExportQuestion {
  int number;
  std::u32string name;      // the data base name
  std::string title;        // NAME-n, UTF-8: stable across exports
  ItemKind kind;
  std::u32string data_line, line1, line2;
  std::array<std::u32string, 3> choices;
  int right = 0;            // the right choice, 0-2
  bool truth = false;
  std::vector<std::u32string> blanks;  // up to the last blank that holds an answer
};

// A question the writer leaves out, and why.
struct SkippedQuestion {
  int number;
  std::string title;
  std::string reason;
};

// The export view of a record; nothing (and the reason) when its kind or
// answer is not one a question can have.
std::optional<ExportQuestion> export_view(const NumberedRecord& stored, std::string& reason);

// NAME-n: the data base name and the record number.
std::string record_title(const NumberedRecord& stored);

// A field's text without its fill, as Unicode.
std::u32string field_text(const std::string& field);

}  // namespace testbank
