// Extra copies of a closed page, reprinted from the page buffer through the
// question printer, with the page's own numbering and page number.
#include "printing/page_buffer.h"
#include "printing/printing.h"

namespace testbank {

void offer_test_copies(App& app) {
  SessionState& s = app.state;
  for (;;) {
    if (s.test_copies_printed == 0) s.test_copies_printed = 1;
    s.copy_in_progress = ask_at_page_end(
        app, {"TEST COPIES PRINTED: ", s.test_copies_printed, 15, 6,
              " WOULD YOU LIKE ANOTHER COPY OF THE TEST ", " QUESTIONS THAT YOU JUST PRINTED  Y/N?   ",
              true, 41});
    if (s.copy_in_progress == "N") {
      s.test_copies_printed = 0;
      erase_copies_count(app);
      if (offer_answer_sheet(app)) return;
    } else if (s.copy_in_progress == "Y") {
      s.line_count = 0;
      ++s.test_copies_printed;
      s.section_type.clear();
      s.question_number = s.answer_number;
      reprint_page(app);
    } else {
      app.console.beep();
    }
  }
}

void reprint_page(App& app) {
  SessionState& s = app.state;
  for (s.slot_index = 1; s.slot_index != kPageBufferSlots + 1;) {
    fetch_slot(app);
    if (s.work_slot.database_name.empty()) break;
    load_work_slot(app);
    ++s.slot_index;
    // Anything but the next slot means the copy filled its page and got
    // its footer there.
    if (print_question_body(app) != PrintFlow::next_slot) return;
  }
  end_page_loop(app);
}

}  // namespace testbank
