#!/usr/bin/env bash
# Ended by a signal, the program gives the terminal back before the signal
# ends it: modes as they were, the alternate screen left.
source "$(dirname "$0")/lib/tmux.bash" "$1"

for sig in TERM HUP QUIT SEGV; do
  start_testbank
  wait_for "PRESS ANY KEY"
  kill -s "$sig" "$(testbank_pid)"
  wait_for_exit $((128 + $(kill -l "$sig")))
  tm kill-server
done
echo "ok"
