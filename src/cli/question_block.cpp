/*
 * Decodes one stored record and builds its text from top to bottom, one heading and value per row.
 * Empty fields are left out, except the name, which gets a placeholder. Values pass through the
 * CP437 conversion before they join the output.
 */
#include "cli/question_block.h"

#include "form/question_kinds.h"
#include "interchange/bank_text.h"

namespace testbank {

namespace {

constexpr std::size_t kHeadingWidth = 18;  // "  KIND OF QUESTION " and the values after

std::string text(const std::string& field) { return cp437_to_utf8(without_fill(field)); }

// A field's text padded with spaces to width characters (a byte of the
// field is one character, whatever its UTF-8 length).
std::string padded(const std::string& field, std::size_t width) {
  const std::string_view stored = without_fill(field);
  return cp437_to_utf8(stored) + std::string(width > stored.size() ? width - stored.size() : 0, ' ');
}

// Pads the heading to a fixed width so that values line up, then strips trailing spaces from the
// row. An empty heading gives a continuation row whose value starts in the same column.
void line(std::string& out, const char* heading, const std::string& value) {
  std::string h = heading;
  h.resize(kHeadingWidth, ' ');
  std::string row = "  " + h + value;
  while (!row.empty() && row.back() == ' ') row.pop_back();
  out += row + "\n";
}

// "A. x  B. y  C. z" in the display screen's three columns of 20.
std::string three_columns(char first_label, const std::string& a, const std::string& b, const std::string& c) {
  std::string row;
  const std::string* fields[] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    // Labels count up from the first one, 'A' to 'C' or '1' to '3'. An empty field keeps its label
    // and its 20 spaces, so later columns stay in place.
    row += std::string(1, static_cast<char>(first_label + i)) + ". " + padded(*fields[i], 20);
    if (i < 2) row += " ";
  }
  return row;
}

bool holds(const std::string& field) { return !without_fill(field).empty(); }

}  // namespace

std::string question_block(int number, const RecordBytes& bytes) {
  const QuestionRecord q = decode_record(bytes);
  std::string out = "RECORD " + std::to_string(number) + "\n";
  line(out, "DATA BASE NAME", holds(q.database_name) ? text(q.database_name) : "(no name)");
  if (holds(q.question_type)) {
    const std::string kind(without_fill(q.question_type));
    // The stored code is shown even when it is no known kind; the name is looked up only after
    // is_kind accepts it.
    line(out, "KIND OF QUESTION", text(q.question_type) + (is_kind(kind) ? " " + kind_name(kind) : ""));
  }
  if (holds(q.data_line)) line(out, "DATA LINE", text(q.data_line));
  // Either line brings the heading, so a text held only in line2 still appears under QUESTION.
  if (holds(q.line1) || holds(q.line2)) {
    line(out, "QUESTION", text(q.line1));
    if (holds(q.line2)) line(out, "", text(q.line2));
  }
  if (holds(q.choice_a) || holds(q.choice_b) || holds(q.choice_c))
    line(out, "CHOICES", three_columns('A', q.choice_a, q.choice_b, q.choice_c));
  if (holds(q.answer)) line(out, "ANSWER", text(q.answer));
  if (holds(q.blank1) || holds(q.blank2) || holds(q.blank3))
    line(out, "BLANKS", three_columns('1', q.blank1, q.blank2, q.blank3));
  return out;
}

}  // namespace testbank
