#pragma once
#include "session/app.h"
#include "session/ops.h"
#include "base/runtime_failure.h"

namespace testbank {

// Exit status of a program ended by Ctrl+C in a line.
inline constexpr int kBreakStatus = 130;

// Runs one operation after another, from `first` until the program ends, and
// returns the exit status. A RuntimeFailure that no recovery handles leaves it.
int run_dispatcher(App& app, Next first);

// Runs a single operation.
Next run_op(App& app, Next next);

// Writes the failure report on the screen from the start of a new line.
void write_failure_report(App& app, const RuntimeFailure& failure);

}  // namespace testbank
