#!/usr/bin/env bash
# While the program runs the keypad is in application mode and its keys are
# the cursor keys (Num Lock off): keypad 1 at the menu is End, refused like
# any cursor key. At the end the keypad is given back in numeric mode.
source "$(dirname "$0")/lib/tmux.bash" "$1"

keypad_mode() { tm display -p -t testbank '#{keypad_flag}'; }

start_testbank
pass_intro
wait_for "ENTER QUESTIONS"
[ "$(keypad_mode)" = 1 ] || fail "the keypad is not in application mode while the program runs"
send KP1
sleep 0.5
screen_text | grep -qF "ENTER QUESTIONS" || fail "keypad 1 at the menu was taken as the digit 1"
send 3
wait_for_exit 0
[ "$(keypad_mode)" = 0 ] || fail "the keypad is left in application mode"
echo "ok"
