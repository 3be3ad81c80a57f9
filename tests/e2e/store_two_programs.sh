#!/usr/bin/env bash
# Two copies of testbank in one directory storing questions at the same
# moments: every question whose SAVED showed is in TESTS.REC, each in a
# record of its own.
source "$(dirname "$0")/lib/tmux.bash" "$1"

start_testbank
tm new-session -d -s second -x 80 -y 25 -c "$WORKDIR" "env TERM=xterm-256color $WORKDIR/run.sh"
in_both() { local s; for s in testbank second; do "$@" "$s"; done; }
send_to() { tm send-keys -t "$2" "$1"; }
line_to() { tm send-keys -t "$2" -l "$1"; tm send-keys -t "$2" Enter; }
wait_in() {
  local text="$1" session="$2"
  for ((i = 0; i < 100; i++)); do
    tm capture-pane -p -t "$session" | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  echo "--- $session shows:" >&2
  tm capture-pane -p -t "$session" >&2
  fail "$session never showed '$text'"
}

in_both wait_in "PRESS ANY KEY"
in_both send_to x
in_both wait_in "ENTER QUESTIONS"
in_both send_to 1
for session in testbank second; do
  for line in SHARED 1 "Both at once"; do line_to "$line" "$session"; done
done
stores=3
for ((n = 1; n <= stores; n++)); do
  for session in testbank second; do
    for line in "$session question $n" "" T; do line_to "$line" "$session"; done
  done
  in_both wait_in "S = SAVE"
  in_both send_to S  # both stores at once
  in_both wait_in "RECORD # $((n + 1))"
done
in_both line_to Q
wait_for_exit 0

size=$(stat -c %s "$WORKDIR/TESTS.REC")
[ "$size" -eq $((2 * stores * 354)) ] || fail "TESTS.REC holds $size bytes, not $((2 * stores)) records"
for session in testbank second; do
  for ((n = 1; n <= stores; n++)); do
    count=$(grep -aoi "$session question $n " "$WORKDIR/TESTS.REC" | wc -l)
    [ "$count" -eq 1 ] || fail "'$session question $n' is stored $count times"
  done
done
echo "ok"
