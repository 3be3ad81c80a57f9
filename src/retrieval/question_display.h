#pragma once
// Showing the question the scan has found: on DISPLAY.001 with its position
// counter and FOR line.
#include "session/app.h"
#include "session/ops.h"

namespace testbank {

// Remembers record_number as the question on display, shows DISPLAY.001 and
// loads the question.
Next show_question(App& app);

// Copies the record just read into the current question and its previous
// values, moves record_counter by `mode`, draws every field at its full
// stored width, then goes to the display commands.
Next load_question(App& app);

}  // namespace testbank
