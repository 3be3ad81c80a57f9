#include "store/question_record.h"

namespace testbank {

const std::array<FieldLayout, kFieldCount + 1> kFieldLayout = {{
    {0, 0}, {0, kSearchKeyLength}, {10, 4}, {14, 72}, {86, 72}, {158, 72}, {230, 20},
    {250, 20}, {270, 20}, {290, 4}, {294, 20}, {314, 20}, {334, 20},
}};

std::string& QuestionRecord::field(int n) {
  return const_cast<std::string&>(static_cast<const QuestionRecord&>(*this).field(n));
}

const std::string& QuestionRecord::field(int n) const {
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

std::string fit_width(const std::string& text, int width) {
  std::string out = text.substr(0, static_cast<size_t>(width));
  out.resize(static_cast<size_t>(width), ' ');
  return out;
}

RecordBytes encode_record(const QuestionRecord& record) {
  RecordBytes bytes;
  for (int n = 1; n <= kFieldCount; ++n) {
    std::string v = fit_width(record.field(n), kFieldLayout[n].width);
    std::copy(v.begin(), v.end(), bytes.begin() + kFieldLayout[n].offset);
  }
  return bytes;
}

QuestionRecord decode_record(const RecordBytes& bytes) {
  QuestionRecord r;
  decode_record(bytes, r);
  return r;
}

void decode_record(const RecordBytes& bytes, QuestionRecord& into) {
  for (int n = 1; n <= kFieldCount; ++n)
    into.field(n).assign(bytes.data() + kFieldLayout[n].offset, kFieldLayout[n].width);
}

}  // namespace testbank
