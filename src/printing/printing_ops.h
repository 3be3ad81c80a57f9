#pragma once
// Test printing as the dispatcher runs it: the print keys of the display
// screen start print_question, the number-the-page key starts end_page.
#include "session/app.h"
#include "session/ops.h"

namespace testbank {

Next print_question(App& app);
Next end_page(App& app);

}  // namespace testbank
