#!/usr/bin/env bash
# On a terminal without an alternate screen (the Linux console) the end
# leaves the blank white-on-black screen with the cursor at row 1, column 1:
# what the shell writes next starts there.
source "$(dirname "$0")/lib/tmux.bash" "$1"

tm -f /dev/null new-session -d -s keep -x 80 -y 25 "sleep 600"
tm set-option -wg alternate-screen off
start_testbank linux
pass_intro
wait_for "ENTER QUESTIONS"
send 3
wait_for "STATUS:0"
[ "$(screen_text | sed -n 1p)" = "TTY:same" ] || fail "the shell does not go on from row 1, column 1"
[ "$(screen_text | sed -n 2p)" = "STATUS:0" ] || fail "the shell does not go on from row 1, column 1"
screen_text | grep -qF "ENTER QUESTIONS" && fail "the menu is left on the screen"
echo "ok"
