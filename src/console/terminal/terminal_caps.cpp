#include "console/terminal/terminal_caps.h"

#include <array>

#ifdef TESTBANK_HAVE_TINFO
#include <term.h>  // last: it defines macros named after the capabilities
#endif

namespace testbank::terminal {

namespace {

// Terminals known to erase in the current background, for a TERM that has
// no terminfo entry here. Any other terminal gets spaces, which are right
// everywhere (GNU screen erases in the default colours).
bool known_to_erase_in_colour(std::string_view term) {
  constexpr std::array<std::string_view, 7> kKnown = {"xterm", "tmux", "linux", "rxvt",
                                                      "konsole", "alacritty", "kitty"};
  for (std::string_view known : kKnown)
    if (term.starts_with(known)) return true;
  return false;
}

}  // namespace

TerminalCaps caps_for(std::string_view term, TerminfoEntry entry) {
  TerminalCaps caps;
  caps.linux_console = term == "linux";
  bool no_bright = term == "linux" || term.starts_with("vt100");
  caps.eight_colours = no_bright || (entry.colours >= -1 && entry.colours <= 8);
  caps.erases_in_colour =
      entry.back_colour_erase == -2 ? known_to_erase_in_colour(term) : entry.back_colour_erase == 1;
  return caps;
}

TerminfoEntry read_terminfo(const char* term, int fd) {
  TerminfoEntry entry;
#ifdef TESTBANK_HAVE_TINFO
  if (!term || !*term) return entry;
  int err = 0;
  if (setupterm(const_cast<char*>(term), fd, &err) != 0) return entry;  // 0 is OK
  entry.colours = tigetnum(const_cast<char*>("colors"));  // -1: none, -2: not a number capability
  entry.back_colour_erase = tigetflag(const_cast<char*>("bce")) == 1 ? 1 : 0;
  del_curterm(cur_term);
#else
  (void)term;
  (void)fd;
#endif
  return entry;
}

}  // namespace testbank::terminal
