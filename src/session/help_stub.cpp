// Placeholder until the help screens exist.
#include "session/session_ops.h"

namespace testbank {

Next show_help(App& app) {
  app.console.beep();
  return {Op::show_main_menu};
}

}  // namespace testbank
