#pragma once
// The fields of the question form, which the entry form, help and the
// display screen share: where each is read and drawn, how long a typed value
// may be, the masks printed over it, and where back-up and acceptance lead.
#include <string>

#include "console/colours.h"
#include "form/question_kinds.h"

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

// Where a kind's label is drawn, and where the erase before it starts.
inline constexpr Place kKindLabelAt{6, 32};
inline constexpr Place kKindLabelEraseAt{6, 29};

}  // namespace testbank
