/*
 * Converts a question between twelve strings and its 354-byte record, both ways walking one table
 * of offsets and widths so they stay in step.
 */
#include "store/question_record.h"

namespace testbank {

const std::array<FieldLayout, kFieldCount + 1> kFieldLayout = {{
    {0, 0}, {0, kSearchKeyLength}, {10, 4}, {14, 72}, {86, 72}, {158, 72}, {230, 20},
    {250, 20}, {270, 20}, {290, 4}, {294, 20}, {314, 20}, {334, 20},
}};

std::string fit_width(const std::string& text, int width) {
  std::string out = text.substr(0, static_cast<size_t>(width));
  out.resize(static_cast<size_t>(width), ' ');
  return out;
}

RecordBytes encode_record(const QuestionRecord& record) {
  RecordBytes bytes;
  // The table's fields meet end to end (14 + 72 = 86, the last 334 + 20 = 354), so this loop sets
  // every byte of the uninitialised array.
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
