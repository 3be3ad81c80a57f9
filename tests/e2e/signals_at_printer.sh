#!/usr/bin/env bash
# Signals at a printer wait (a named pipe that nobody reads): the terminal
# is given back whatever ends the program, and a suspend gives it back
# until the program is continued.
source "$(dirname "$0")/lib/tmux.bash" "$1"
source "$(dirname "$0")/lib/screens.bash"
mkfifo "$WORKDIR/printer.fifo"
export TESTBANK_PRINTER="$WORKDIR/printer.fifo"
signals_at printer
echo "ok"
