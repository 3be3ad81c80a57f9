#!/usr/bin/env bash
# A window smaller than 80 x 25 shows a notice instead of the screen; a key
# typed meanwhile waits, and acts once the window is large enough again.
source "$(dirname "$0")/lib/tmux.bash" "$1"

start_testbank
pass_intro
wait_for "ENTER QUESTIONS"
tm resize-window -t testbank -x 60 -y 20
wait_for "80 x 25"
screen_text | grep -qF "ENTER QUESTIONS" && fail "the menu is still drawn in a small window"
send 3
sleep 0.3
screen_text | grep -qF "STATUS:" && fail "a key acted on a screen that could not be seen"
tm resize-window -t testbank -x 100 -y 30
wait_for_exit 0
echo "ok"
