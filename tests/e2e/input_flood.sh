#!/usr/bin/env bash
# A flood of random bytes and escape sequences at each kind of screen: the
# program never crashes or hangs and never echoes what it reads. It may go
# on, or end as a key it was sent asks (Q, Ctrl+C); either way the terminal
# is given back.
source "$(dirname "$0")/lib/tmux.bash" "$1"
source "$(dirname "$0")/lib/screens.bash"

flood() {
  local seqs=('1b 5b 41' '1b 5b 31 3b 35 44' '1b 4f 50' '1b 5b 32 30 30 7e' '1b 5b 3f 31 3b 32 63'
              '1b 5b 31 3b' '1b 4f' '1b 1b 5b 42' '1b 5b 5b 41' 'c3 a9' 'e2 82' 'ff fe' '1b 5d 30 3b 07')
  local i  # random bytes without [ and ], so what the program echoes cannot be typed by chance
  for ((i = 0; i < 4; i++)); do
    # shellcheck disable=SC2046
    send -H $(head -c 150 /dev/urandom | tr -d '[]' | od -An -tx1) ${seqs[$((RANDOM % ${#seqs[@]}))]} \
      ${seqs[$((RANDOM % ${#seqs[@]}))]} $(printf '1b 5b %s' "$(printf '31 %.0s' {1..40})")
  done
}

make_bank 5
for screen in menu field display; do
  start_testbank
  case "$screen" in
    menu) pass_intro; wait_for "ENTER QUESTIONS" ;;
    field) to_screen field ;;
    display)
      pass_intro; wait_for "ENTER QUESTIONS"
      send 2; wait_for "DATA BASE NAME"; send bank Enter; wait_for "TEST TITLE"
      send N; wait_for "QUESTION 1 FIRST LINE" ;;
  esac
  sum="$(bank_sum)"
  flood
  sleep 1
  if ! screen_text | grep -q "^STATUS:"; then
    # Still running: it answers a resize at once, however many keys wait.
    tm resize-window -t testbank -x 60 -y 20
    wait_for "80 x 25" 5
    tm resize-window -t testbank -x 80 -y 25
    sleep 0.3
    screen_text | grep -qE '\[[0-9;?]+[~A-Za-z]|\]0;' && fail "an escape sequence was echoed at the $screen"
    # It may have ended by now on a key of the flood that took a while to reach.
    pid="$(testbank_pid || true)"
    if [ -n "$pid" ]; then kill -s TERM "$pid" 2>/dev/null || true; fi
  fi
  wait_for "STATUS:"
  status="$(screen_text | sed -n 's/^STATUS://p')"
  case "$status" in 0|130|143) ;; *) fail "ended with status $status at the $screen" ;; esac
  screen_text | grep -qx "TTY:same" || fail "the terminal's modes were not restored after the $screen"
  [ "$(bank_sum)" = "$sum" ] || [ "$screen" = field ] || fail "the flood at the $screen changed TESTS.REC"
  tm kill-server
done
echo "ok"
