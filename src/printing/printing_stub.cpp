// Placeholder until printing exists: the print keys beep.
#include "printing/printing_ops.h"

namespace testbank {

Next print_question(App& app) {
  app.console.beep();
  app.state.mode = "";
  return {Op::display_commands};
}
Next end_page(App& app) { return print_question(app); }

}  // namespace testbank
