#pragma once
// The messages of the display screen that tell where a test stands, and the
// two ways of numbering the page.
#include "session/app.h"

namespace testbank {

// "DONE! TYPE # TO NUMBER PAGE" on row 11, after a print-all run.
void show_done_message(App& app);

// The TEST COMPLETED banner on rows 10-12: reads a line in red on red,
// throws it away, clears both print states and erases the banner.
void show_completion_banner(App& app);

// "#" after a print-all run: "THE PAGE IS NUMBERED!" for two seconds.
void number_page_after_print_all(App& app);

// "#" in print mode: the RETRIEVAL SCREEN title back on row 1, then
// "THE PAGE IS NUMBERED!" for two seconds.
void number_page_in_print_mode(App& app);

// Print mode's instruction line on row 1.
void show_print_mode_line(App& app);

}  // namespace testbank
