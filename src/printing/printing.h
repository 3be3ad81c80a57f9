#pragma once
// The page-end driver: prints the laid-out lines through the printer
// channel, ends pages, and runs the page's copies and answer sheets as
// loops over the page buffer, asking what it needs through PrintAnswers.
// The display keys run it with the screen's answers (printing_ops.h), the
// print command with its options.
#include "printing/print_answers.h"
#include "session/app.h"
#include "session/ops.h"

namespace testbank {

// The current question as the next entry of the page, then the page end
// when it filled the page. In print all (Mode::print_all) it goes on at the
// next record, or at the same one when the question was refused as too long.
Next print_question(App& app, PrintAnswers& answers);
// Closes the page: blank lines, the footer with the next page number, the
// copies and answer sheets. Mode::number_page: the page numbered on request.
Next end_page(App& app, PrintAnswers& answers);

}  // namespace testbank
