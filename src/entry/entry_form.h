#pragma once
// Pieces of the entry form shared by the field steps, the save prompt and
// the store.
#include <string>

#include "form/field_table.h"
#include "session/app.h"
#include "session/ops.h"

namespace testbank {

inline void print_in(App& app, Place at, Colour c, std::string_view text) {
  app.console.print_at(at, c, text);
}

// The step of field n, or the save prompt after the last field.
inline Next step_of(int n) {
  return n == kSavePromptStep ? Next{Op::save_prompt} : Next{Op::field_step, n};
}

// "  RECORD #" at row 1, column 9 in 14/0, then record_counter and " ".
void print_record_line(App& app);

// Empties the fields the new kind does not use and redraws rows 19, 21, 23.
void kind_reset(App& app, const std::string& kind);

}  // namespace testbank
