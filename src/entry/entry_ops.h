/*
 * Operations of the entry form, each returning as a Next what is to run after it.
 */
#pragma once
#include "session/app.h"
#include "session/ops.h"

namespace testbank {

Next open_entry_form(App& app);
Next field_step(App& app, int field);
Next save_prompt(App& app);
Next store_question(App& app);
Next show_help(App& app);
Next begin_change_mode(App& app);

}  // namespace testbank
