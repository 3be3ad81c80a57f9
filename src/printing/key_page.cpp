// The answer key pages sent to the printer.
#include "printing/key_page.h"

#include "session/steps.h"

namespace testbank {

// The whole key is laid out before the first line is printed. Each page already carries its footer
// lines, so only the page end follows them.
int print_key_pages(App& app, const std::vector<KeyEntry>& entries, const std::string& heading) {
  const TestState& test = app.state.test;
  const std::vector<PrintLines> pages = key_pages(entries, heading, test.page_length, test.test_title);
  for (const PrintLines& page : pages) {
    for (const PrintLine& line : page) print_line(app, line);
    end_printed_page(app);
  }
  return static_cast<int>(pages.size());
}

}  // namespace testbank
