#include "console/terminal/terminal_caps.h"

#ifdef TESTBANK_HAVE_TINFO
#include <term.h>  // last: it defines macros named after the capabilities
#endif

namespace testbank::terminal {

TerminalCaps caps_for(std::string_view term, int colours) {
  TerminalCaps caps;
  caps.linux_console = term == "linux";
  bool no_bright = term == "linux" || term.starts_with("vt100");
  caps.eight_colours = no_bright || (colours >= -1 && colours <= 8);
  return caps;
}

int terminfo_colours(const char* term, int fd) {
#ifdef TESTBANK_HAVE_TINFO
  if (!term || !*term) return -2;
  int err = 0;
  if (setupterm(const_cast<char*>(term), fd, &err) != 0) return -2;  // 0 is OK
  int n = tigetnum(const_cast<char*>("colors"));
  del_curterm(cur_term);
  return n;  // -1: the entry has no colours, -2: not a number capability
#else
  (void)term;
  (void)fd;
  return -2;
#endif
}

}  // namespace testbank::terminal
