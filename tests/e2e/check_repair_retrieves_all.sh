#!/usr/bin/env bash
# check --repair on a bank whose empty records hide questions and whose last
# record is cut short: afterwards the screens retrieve every question, in
# its order, and check finds the bank sound.
source "$(dirname "$0")/lib/tmux.bash" "$1"
source "$(dirname "$0")/lib/screens.bash"
tb() { "$TESTBANK_BIN" -C "$WORKDIR" "$@"; }
question() { printf '%-10s%-4s%-72s%-72s%-72s%-60s%-4s%-60s' BANK 1 "" "QUESTION $1 FIRST LINE" "" "" T ""; }
empty() { head -c 354 /dev/zero; }
{ question 1; question 2; empty; question 3; empty; empty; question 4; question 5; empty | head -c 100; } \
  >"$WORKDIR/TESTS.REC"

status=0; tb check >/dev/null || status=$?
[ "$status" = 3 ] || fail "check found nothing in the damaged bank"
out="$(tb check --repair)" || fail "check --repair left findings: $out"
expected="repaired: took out the empty records 3, 5-6, which hid the questions after them
repaired: cut off record 9: cut short, it held no question
record 4 is now 3
records 7-8 are now 4-5
sound: 5 records, 5 questions"
[ "$out" = "$expected" ] || fail "check --repair said:
$out"
[ "$(stat -c %s "$WORKDIR/TESTS.REC")" = $((5 * 354)) ] || fail "the repaired bank is not 5 whole records"

# The screens: retrieve all (?) and step through with the Right arrow.
retrieve_all
send 1
for k in 1 2 3 4 5; do
  wait_for "QUESTION $k FIRST LINE"
  send Right
done
sleep 0.5
screen_text | grep -qF "QUESTION 5 FIRST LINE" || fail "the display moved past the last question"
send Q
wait_for_exit 0
echo ok
