/*
 * Words the counts, names and question lines of reports, turning the bank's CP437 text into UTF-8.
 */
#include "cli/bank_command.h"

#include "interchange/bank_text.h"

namespace testbank {

std::string counted(int count, const std::string& thing) {
  return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

std::string shown_name(std::string_view field) {
  const std::string_view name = without_fill(field);
  return name.empty() ? "(no name)" : "'" + cp437_to_utf8(name) + "'";
}

std::string question_line(int number, const RecordBytes& bytes) {
  const QuestionRecord q = decode_record(bytes);
  std::string_view line1 = without_fill(q.line1);
  constexpr std::size_t kShown = 40;
  // The cut is made in CP437, where a character is one byte, so no UTF-8 sequence is split; 41
  // characters give 40 and "...".
  std::string text = cp437_to_utf8(line1.substr(0, kShown)) + (line1.size() > kShown ? "..." : "");
  return "record " + std::to_string(number) + " (" + shown_name(q.database_name) + "): " + text;
}

}  // namespace testbank
