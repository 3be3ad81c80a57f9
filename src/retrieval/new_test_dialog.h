#pragma once
// The test set-up dialog on RESET.000, run after a data base name was typed:
// Y starts a new test and reads its title, N keeps the test being printed.
#include "session/app.h"

namespace testbank {

// Returns after N, or after Y and an accepted title. Q ends the program and
// M goes to the main menu, both by throwing Leave.
void run_test_setup(App& app);

}  // namespace testbank
