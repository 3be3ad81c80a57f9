#pragma once
// A question read from TESTS.REC drawn on a form image (DISPLAY.001 or
// ALTER.000): the display screen and change mode draw it the same way.
#include "console/text_console.h"
#include "store/question_record.h"

namespace testbank {

// A stored kind of a digit and three spaces becomes the digit in `question`
// and `prev` and gets its label; any other stored kind is left as it is,
// without a label. Then every field after the name is drawn at its full
// stored width, whatever the kind, in the colour already set.
// "1", "2" or "3" for a stored kind of that digit and three spaces; "" for
// any other stored kind.
std::string_view stored_kind(std::string_view question_type);

void draw_stored_question(TextConsole& con, QuestionRecord& question, QuestionRecord& prev);

}  // namespace testbank
