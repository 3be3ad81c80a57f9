#!/usr/bin/env bash
# Signals at a page-end prompt: the terminal is given back whatever ends the
# program, and a suspend gives it back until the program is continued.
source "$(dirname "$0")/lib/tmux.bash" "$1"
source "$(dirname "$0")/lib/screens.bash"

signals_at page_end
echo "ok"
