/*
 * Declares the retrieval steps; each returns the operation to run next.
 */
#pragma once
#include "session/app.h"
#include "session/ops.h"

namespace testbank {

Next start_retrieval(App& app);
Next scan_resume(App& app);
Next scan_top(App& app);
Next display_commands(App& app);

}  // namespace testbank
