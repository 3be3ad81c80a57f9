#include "retrieval/page_length_choice.h"

#include "session/ops.h"
#include "session/steps.h"

namespace testbank {

void choose_page_length(App& app) {
  SessionState& st = app.state;
  show_image(app, "PICKPRTR.000");  // shown once; the wait below does not redraw it
  const std::string k = app.console.wait_any_key();
  if (k == "Q") throw Leave{{Op::exit_program}};
  if (k == "1") st.test.page_length = 54;
  if (k == "2") st.test.page_length = 48;
  if (k == "3") {
    reset_session(app);
    throw Leave{{Op::show_main_menu}};
  }
}

}  // namespace testbank
