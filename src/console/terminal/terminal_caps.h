#pragma once
// What the terminal can show, learnt from TERM and the terminfo colour count.
#include <string_view>

namespace testbank::terminal {

struct TerminalCaps {
  bool eight_colours = false;   // no bright colours: bright foregrounds go bold
  bool linux_console = false;   // cursor shapes by the console's own sequence
};

// colours: the terminfo colour count; -1 when the entry has none, -2 when
// there is no entry to ask.
TerminalCaps caps_for(std::string_view term, int colours);
// The terminfo colour count for TERM on fd (-2 when unknown).
int terminfo_colours(const char* term, int fd);

}  // namespace testbank::terminal
