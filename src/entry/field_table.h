#pragma once
// The fields of the entry form: where each is read, how long a typed value
// may be, the masks printed over it, and where back-up and acceptance lead.
#include <string>

namespace testbank {

// Field numbers: the order of the cycle and of the record.
namespace field {
inline constexpr int database_name = 1, question_type = 2, data_line = 3, line1 = 4, line2 = 5,
                     choice_a = 6, choice_b = 7, choice_c = 8, answer = 9, blank1 = 10, blank2 = 11,
                     blank3 = 12;
}  // namespace field

inline constexpr int kFirstField = 1;
inline constexpr int kLastField = 12;
// The "field" that follows the last one: the save prompt.
inline constexpr int kSavePromptStep = 13;

struct Place {
  int row, col;
};

struct FieldSpec {
  Place input;                // where line_input starts
  int longest;                // longest value accepted; 0 when any length is
  std::string too_long_mask;  // printed at the input place after " TOO LONG "
  std::string backup_mask;    // printed on back-up when there is no previous value
  Place backup_mask_at;
  int backup_to;              // the field a back-up goes to; 0 where "bu" is a value
  int next;                   // the field that follows acceptance
  int erase_width;            // spaces printed before an accepted value is drawn
  Place erase_at;
};

// Row n of the table, n 1-12.
const FieldSpec& field_spec(int n);

// The label printed after an accepted kind; "" for anything but "1", "2", "3".
std::string kind_label(const std::string& kind);

}  // namespace testbank
