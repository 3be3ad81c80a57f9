#pragma once
// Pieces of the entry form shared by the field steps, the save prompt and
// the store.
#include <string>

#include "entry/field_table.h"
#include "session/app.h"
#include "session/ops.h"

namespace testbank {

// Colours of the form.
struct Colour {
  int fg, bg;
};
inline constexpr Colour kInputColour{15, 0};  // the echo of a typed value
inline constexpr Colour kValueColour{15, 1};  // accepted and restored values
inline constexpr Colour kMaskColour{11, 1};   // underscore masks and erases
inline constexpr Colour kAlertColour{31, 4};  // messages: blinking white on red
inline constexpr Colour kSavedColour{31, 2};  // the SAVED banners
inline constexpr Colour kCounterColour{14, 0};

inline void print_in(App& app, Place at, Colour c, const std::string& text) {
  app.console.print_at(at.row, at.col, c.fg, c.bg, text);
}

// mode "c" or "C": a stored question is being changed.
inline bool in_change_mode(const SessionState& st) { return st.mode == "c" || st.mode == "C"; }

// The step of field n, or the save prompt after the last field.
inline Next step_of(int n) {
  return n == kSavePromptStep ? Next{Op::save_prompt} : Next{Op::field_step, n};
}

// "  RECORD #" at row 1, column 9 in 14/0, then record_counter and " ".
void print_record_line(App& app);

// Empties the fields the new kind does not use and redraws rows 19, 21, 23.
void kind_reset(App& app, const std::string& kind);

}  // namespace testbank
