#!/usr/bin/env bash
# A question changed on the screens while a delete moves it: the display
# shows question 5, C begins the change, testbank delete 1 runs in the same
# directory, then the change is saved. It goes into record 4, where question
# 5 now stands, and no other question is written over.
source "$(dirname "$0")/lib/tmux.bash" "$1"
tb() { "$TESTBANK_BIN" -C "$WORKDIR" "$@"; }
for ((i = 1; i <= 10; i++)); do
  printf '%-10s%-4s%-72s%-72s%-72s%-60s%-4s%-60s' BANK 1 "DATA $i" "QUESTION $i" "" "" T ""
done >"$WORKDIR/TESTS.REC"

start_testbank
pass_intro
wait_for "ENTER QUESTIONS"
send 2
wait_for "DATA BASE NAME"
send -l "bank"; send Enter
wait_for "NEW TEST"
send Y
send -l "T"; send Enter
wait_for "FOR BANK"
wait_for "    QUESTION 1"
for k in 2 3 4 5; do send Right; wait_for "    QUESTION $k"; done
send C
wait_for "    QUESTION 5"
# Caps Lock is on in the program: lower case arrives as capitals.
for field in "" "" "" "changed five"; do
  sleep 0.2
  [ -n "$field" ] && send -l "$field"
  send Enter
done
out="$(tb delete 1)" || fail "the delete failed: $out"
sleep 0.2
send -l s; send Enter
wait_for "S = SAVE"
send S
wait_for "SAVED"
wait_for "CHANGED FIVE"

lines="$(tb show | grep '^  QUESTION' | awk '{ $1 = ""; print substr($0, 2) }' | tr '\n' ',')"
expected="QUESTION 2,QUESTION 3,QUESTION 4,CHANGED FIVE,QUESTION 6,QUESTION 7,QUESTION 8,QUESTION 9,QUESTION 10,"
[ "$lines" = "$expected" ] || fail "the bank holds: $lines"
send Q
wait_for_exit 0
echo ok
