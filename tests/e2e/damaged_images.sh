#!/usr/bin/env bash
# Damaged main menu images in the working directory: an empty one and one
# cut short end with "Bad file mode", a named pipe with "Bad file name" at
# once; one with bytes after its length loads as it is; one loaded far from
# the text page changes no cell and the menu still takes its keys. Never a
# crash or a hang, and the terminal is given back.
source "$(dirname "$0")/lib/tmux.bash" "$1"

MENU="$(dirname "$TESTBANK_BIN")/screens/KORVAST.MEN"
image="$WORKDIR/KORVAST.MEN"

ends_with_report() {  # ends_with_report MESSAGE
  start_testbank
  pass_intro
  wait_for_exit 1
  screen_text | grep -qF "$1" || fail "no '$1' report"
  tm kill-server
}

menu_takes_keys() {  # menu_takes_keys SHOWS_MENU(yes|no)
  start_testbank
  pass_intro
  sleep 0.5
  if [ "$1" = yes ]; then wait_for "ENTER QUESTIONS"; else
    screen_text | grep -qF "ENTER QUESTIONS" && fail "an image off the page drew the menu"
    screen_text | grep -qF "PRESS ANY KEY" || fail "the intro picture under it was changed"
  fi
  send 3
  wait_for_exit 0
  tm kill-server
}

: >"$image"
ends_with_report "Bad file mode"
head -c 2000 "$MENU" >"$image"
ends_with_report "Bad file mode"
rm "$image"
mkfifo "$image"
ends_with_report "Bad file name"
rm "$image"
{ cat "$MENU"; head -c 3000 /dev/urandom; } >"$image"
menu_takes_keys yes
# Segment and offset: 0000:0000, B800:0FA0 (just past the shown page),
# FFFF:FFFF, and B700:0000 (its 4000 bytes end before the page begins).
for address in '\x00\x00\x00\x00' '\x00\xb8\xa0\x0f' '\xff\xff\xff\xff' '\x00\xb7\x00\x00'; do
  { printf "\\xfd$address\\xa0\\x0f"; head -c 4000 /dev/zero | tr '\0' 'Z'; } >"$image"
  menu_takes_keys no
done
echo "ok"
