#pragma once
// The screens around the subsystems: the start-up pictures, the main menu,
// and the end of the program.
#include "session/app.h"
#include "session/ops.h"

namespace testbank {

Next start_up(App& app);
Next show_main_menu(App& app);
Next exit_program(App& app);

}  // namespace testbank
