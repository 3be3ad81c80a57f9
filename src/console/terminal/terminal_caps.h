#pragma once
// What the terminal can show, learnt from TERM and its terminfo entry.
#include <string_view>

namespace testbank::terminal {

struct TerminalCaps {
  bool eight_colours = false;      // no bright colours: bright foregrounds go bold
  bool linux_console = false;      // cursor shapes by the console's own sequence
  bool erases_in_colour = false;   // erased cells take the current background
};

// What the terminfo entry says; -2 for each when there is no entry to ask.
struct TerminfoEntry {
  int colours = -2;            // the colour count; -1 when the entry has none
  int back_colour_erase = -2;  // the `bce` flag: 1 set, 0 not
};

TerminalCaps caps_for(std::string_view term, TerminfoEntry entry);
// The terminfo entry for TERM on fd.
TerminfoEntry read_terminfo(const char* term, int fd);

}  // namespace testbank::terminal
