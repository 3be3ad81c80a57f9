/*
 * Gives the answer to mark a printed question by and writes the rows of a key as CSV. The answers
 * stay in CP437 until key_csv turns them into UTF-8.
 */
#include "cli/answer_key.h"

#include "interchange/bank_text.h"

namespace testbank {

namespace {

const char* kind_word(const std::string& kind) {
  return kind == "1" ? "tf" : kind == "2" ? "mc" : "fill";
}

// A field quoted when it holds a comma, a quote or a line end.
std::string csv_field(const std::string& text) {
  // Plain text goes out as it is; otherwise quotes inside are doubled, so A "B" becomes "A ""B""".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::string key_answer(const QuestionRecord& printed) {
  if (printed.question_type != "3") return std::string(without_fill(printed.answer));
  // Only empty blanks at the end are dropped, so the others keep their places: A, empty, C gives
  // "A |  | C", while A, empty, empty gives "A".
  std::vector<std::string_view> blanks = {without_fill(printed.blank1), without_fill(printed.blank2),
                                          without_fill(printed.blank3)};
  while (!blanks.empty() && blanks.back().empty()) blanks.pop_back();
  std::string joined;
  for (size_t i = 0; i < blanks.size(); ++i) joined += (i ? " | " : "") + std::string(blanks[i]);
  return joined;
}

std::string key_csv(const std::vector<KeyRow>& rows) {
  std::string csv = "version,position,section,number,record,kind,answer,choice_order\r\n";
  for (const KeyRow& r : rows) {
    csv += csv_field(r.version) + ',' + std::to_string(r.position) + ',' + std::to_string(r.section) +
           ',' + std::to_string(r.number) + ',' + std::to_string(r.record) + ',' + kind_word(r.kind) +
           ',' + csv_field(cp437_to_utf8(r.answer)) + ',' + r.choice_order + "\r\n";
  }
  return csv;
}

}  // namespace testbank
