#!/usr/bin/env bash
# A window made smaller than 80 x 25 and large again, over and over, during
# a field input and during a pause: the notice each time, then the screen as
# it was, and every key typed meanwhile arrives, in order.
source "$(dirname "$0")/lib/tmux.bash" "$1"
source "$(dirname "$0")/lib/screens.bash"

shrink_and_grow() {  # shrink_and_grow KEY: types KEY while the window is small
  tm resize-window -t testbank -x 60 -y 20
  wait_for "80 x 25" 5
  send "$1"
  tm resize-window -t testbank -x 80 -y 25
}

make_bank 3
start_testbank
to_screen field
send a
for k in b c d e f; do
  shrink_and_grow "$k"
  wait_for "DATA BASE NAME" 5
done
wait_for "DATA BASE NAME  (UP TO 10 LETTERS) . . . ABCDEF"
send q Enter
tm kill-server

start_testbank
to_screen pause
shrink_and_grow x
shrink_and_grow y
wait_for "TEST TITLE"
wait_for "XY________"
screen_text | grep -qF "TOO LONG" && fail "the pause message is still shown"
kill -s TERM "$(testbank_pid)"
wait_for_exit 143
echo "ok"
