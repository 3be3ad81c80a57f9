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

ended() { screen_text | grep -q "^STATUS:"; }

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
  flood
  sleep 1
  if ! ended; then
    # Still running: it answers a resize at once, however many keys wait
    # (unless a key it was sent ends it meanwhile).
    tm resize-window -t testbank -x 60 -y 20
    for ((i = 0; i < 50; i++)); do
      screen_text | grep -qF "80 x 25" && break
      ended && break
      sleep 0.1
    done
    ended || screen_text | grep -qF "80 x 25" || fail "no answer to a resize after the flood at the $screen"
    tm resize-window -t testbank -x 80 -y 25
    sleep 0.3
    if ! ended; then
      screen_text | grep -qE '\[[0-9;?]+[~A-Za-z]|\]0;' && fail "an escape sequence was echoed at the $screen"
      pid="$(testbank_pid || true)"
      [ -z "$pid" ] || kill -s TERM "$pid"
    fi
  fi
  wait_for "STATUS:"
  status="$(screen_text | sed -n 's/^STATUS://p')"
  # 131: a Ctrl+\ that came after the terminal was given back, as the
  # terminal's own quit key.
  case "$status" in 0|130|131|143) ;; *) fail "ended with status $status at the $screen" ;; esac
  # Bytes that came after the program ended may be echoed by the terminal
  # itself until the script turns echo off, on the line before TTY:same.
  screen_text | grep -q "TTY:same$" || fail "the terminal's modes were not restored after the $screen"
  tm kill-server
done
echo "ok"
