#pragma once
// One question: twelve fixed-width text fields, 354 bytes in TESTS.REC.
#include <array>
#include <string>
#include <utility>

namespace testbank {

inline constexpr int kRecordSize = 354;
inline constexpr int kFieldCount = 12;
// The width of the data base name, and so the length of a search key.
inline constexpr int kSearchKeyLength = 10;

struct QuestionRecord {
  std::string database_name, question_type, data_line, line1, line2, choice_a, choice_b,
      choice_c, answer, blank1, blank2, blank3;

  // Field n (1-12) in record order.
  std::string& field(int n) { return const_cast<std::string&>(std::as_const(*this).field(n)); }
  const std::string& field(int n) const {
    switch (n) {
      case 1: return database_name;
      case 2: return question_type;
      case 3: return data_line;
      case 4: return line1;
      case 5: return line2;
      case 6: return choice_a;
      case 7: return choice_b;
      case 8: return choice_c;
      case 9: return answer;
      case 10: return blank1;
      case 11: return blank2;
      default: return blank3;
    }
  }
  bool operator==(const QuestionRecord&) const = default;
};

struct FieldLayout {
  int offset;
  int width;
};
// Offsets and widths of fields 1-12 (index 0 unused).
extern const std::array<FieldLayout, kFieldCount + 1> kFieldLayout;

using RecordBytes = std::array<char, kRecordSize>;

// Each field cut to its width or filled with spaces up to it.
RecordBytes encode_record(const QuestionRecord& record);
// Each field at its full stored width, trailing spaces included.
QuestionRecord decode_record(const RecordBytes& bytes);
// decode_record into a record already made, whose strings keep their room.
void decode_record(const RecordBytes& bytes, QuestionRecord& into);
// A record is empty when its first four bytes, read as a single-precision
// number, equal zero (+0 or -0): the test every reader and writer makes.
inline bool empty_record_head(const char* head) {
  return head[0] == 0 && head[1] == 0 && head[2] == 0 && (head[3] == 0 || static_cast<unsigned char>(head[3]) == 0x80);
}

// The text cut or space-filled to exactly width characters.
std::string fit_width(const std::string& text, int width);

}  // namespace testbank
