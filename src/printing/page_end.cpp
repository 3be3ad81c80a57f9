// After each question: does the page go on? And the page end: blank lines
// down to the footer, the footer with the page number and the test title,
// then the copies and answer prompts.
#include "printing/printing.h"
#include "retrieval/page_length_choice.h"

namespace testbank {

namespace {

// The footer line and the two blank lines after it.
void print_footer(App& app) {
  SessionState& s = app.state;
  page_line(app, {std::string(19, ' ') + "QUESTIONS  -  PAGE #", double(s.page_number), "OF TEST - ",
                  s.test_title});
  page_line(app);
  page_line(app);
  app.printer.end_page();
}

// Blank lines until the count reaches the footer line. A page whose count
// has passed it already gets one blank line, and its footer right after.
void fill_to_footer(App& app) {
  SessionState& s = app.state;
  do {
    page_line(app);
    s.footer_line = s.page_length + 8;
    s.page_end_line = s.page_length + 11;
  } while (s.line_count < s.footer_line + 1);
}

}  // namespace

void ensure_page_length(App& app) {
  while (app.state.page_length == 0) choose_page_length(app);
}

PrintFlow continue_after_question(App& app) {
  SessionState& s = app.state;
  if (s.line_count > s.page_length + 1) return end_page_loop(app);
  if (s.copy_in_progress == "Y") return PrintFlow::next_slot;
  if (s.mode == "A") {
    ++s.record_number;
    return PrintFlow::scan_resume;
  }
  return PrintFlow::display_commands;
}

PrintFlow end_page_loop(App& app) {
  SessionState& s = app.state;
  ensure_page_length(app);  // a page numbered before any question was printed
  fill_to_footer(app);
  if (s.mode == "#") {  // the page numbered on request
    s.mode.clear();
    ++s.page_number;
    print_footer(app);
    offer_test_copies(app);
    s.mode.clear();
    s.line_count = 0;
    return PrintFlow::display_commands;
  }
  if (s.copy_in_progress == "Y") {  // an extra copy: the page's own number
    print_footer(app);
    return PrintFlow::copy_done;
  }
  ++s.page_number;  // a page closed by printing
  print_footer(app);
  offer_test_copies(app);
  s.line_count = 0;
  if (s.mode == "A") {
    ++s.record_number;
    return PrintFlow::scan_resume;
  }
  return PrintFlow::display_commands;
}

Next next_after(PrintFlow flow) {
  if (flow == PrintFlow::scan_resume) return {Op::scan_resume};
  return {Op::display_commands};
}

Next end_page(App& app) { return next_after(end_page_loop(app)); }

}  // namespace testbank
