#pragma once
// The page-length dialog on PICKPRTR.000, asked for by the printing of a
// question while no page length has been chosen since the main menu.
#include "session/app.h"

namespace testbank {

// Key 1 sets page_length to 54 and key 2 to 48; any other key returns with
// page_length left at 0. "Q" (upper case only) ends the program and "3" goes
// to the main menu, both by throwing Leave.
void choose_page_length(App& app);

}  // namespace testbank
