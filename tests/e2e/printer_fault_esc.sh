#!/usr/bin/env bash
# A printer that never works (/dev/full): " CHECK PRINTER " comes back after
# every key, Ctrl+C included, and Esc ends the program with the failure
# report and exit status 1, the terminal restored and TESTS.REC untouched.
source "$(dirname "$0")/lib/tmux.bash" "$1"

printf '%-10s%-4s%-72s%-72s%-72s%-60s%-4s%-60s' MATH 1 DATA "FIRST QUESTION" "" "" T "" >"$WORKDIR/TESTS.REC"
cp "$WORKDIR/TESTS.REC" "$WORKDIR/bank.before"
export TESTBANK_PRINTER=/dev/full
start_testbank
pass_intro
wait_for "ENTER QUESTIONS"
send 2
wait_for "DATA BASE NAME"
send math Enter
wait_for "START A NEW TEST"
send n
wait_for "FIRST QUESTION"
send p
wait_for "WHICH PAPER"
send 1
wait_for "CHECK PRINTER"
for key in x C-c Enter; do
  send "$key"
  sleep 0.5
  screen_text | grep -qF "CHECK PRINTER" || fail "the message did not come back after $key"
done
send Escape
wait_for_exit 1
screen_text | grep -qF "testbank: Out of paper in printer_line" || fail "no failure report"
cmp -s "$WORKDIR/TESTS.REC" "$WORKDIR/bank.before" || fail "TESTS.REC changed"
echo "ok"
