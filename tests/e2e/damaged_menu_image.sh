#!/usr/bin/env bash
# A main menu image cut off inside its header ends the program with the
# failure report on the shell and exit status 1, the terminal given back.
source "$(dirname "$0")/lib/tmux.bash" "$1"

printf '\xfd\x00\xb8' >"$WORKDIR/KORVAST.MEN"
start_testbank
pass_intro
wait_for_exit 1
screen_text | grep -qF "Bad file mode" || fail "no 'Bad file mode' report"
echo "ok"
