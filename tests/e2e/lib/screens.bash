# Reaching each kind of screen of the running program, for the end-to-end
# tests that act on the program there (signals, resizes, floods of input).
# Needs lib/tmux.bash sourced first.

# field(TEXT WIDTH): TEXT space-filled to WIDTH bytes.
field() { printf "%-$2.$2s" "$1"; }

# make_bank COUNT: TESTS.REC with COUNT true-and-false questions named BANK.
make_bank() {
  local i
  for ((i = 1; i <= $1; i++)); do
    field BANK 10; field 1 4; field "DATA $i" 72; field "QUESTION $i FIRST LINE" 72
    field "SECOND LINE" 72; field "" 60; field T 4; field "" 60
  done >"$WORKDIR/TESTS.REC"
}

bank_sum() { md5sum <"$WORKDIR/TESTS.REC"; }

# retrieve_all: from a new start, every question retrieved (?) in a new test
# titled T, waiting on the display of the first one.
retrieve_all() {
  start_testbank
  pass_intro
  wait_for "ENTER QUESTIONS"
  send 2
  wait_for "DATA BASE NAME"
  send -l "?"; send Enter
  wait_for "NEW TEST"
  send Y
  send -l "T"; send Enter
  wait_for "FOR ALL RECORDS"
}

# enter_and_save: from the main menu, one true-and-false question typed into
# the form field by field, then S at the save prompt.
enter_and_save() {
  send 1
  local line
  for line in HISTORY 1 Dates "The war ended in 1945" "" T; do
    send -l "$line"
    send Enter
  done
  wait_for "S = SAVE"
  send S
}

# to_screen KIND: from the start to a screen of that kind, waiting on its
# input: field (the entry form's first field), pause (the two seconds of
# " TOO LONG " after a test title of eleven letters), page_end (the copies
# prompt after a printed page), printer (a printer that does not take the
# bytes: a named pipe that nobody reads).
to_screen() {
  pass_intro
  wait_for "ENTER QUESTIONS"
  case "$1" in
    field)
      send 1
      wait_for "DATA BASE NAME" ;;
    pause)
      send 2; wait_for "DATA BASE NAME"
      send bank Enter; wait_for "TEST TITLE"
      send Y; sleep 0.2
      send abcdefghijk Enter
      wait_for "TOO LONG" ;;
    page_end)
      send 2; wait_for "DATA BASE NAME"
      send bank Enter; wait_for "TEST TITLE"
      send N; wait_for "QUESTION 1 FIRST LINE"
      send A; sleep 0.3
      send 1
      wait_for "COPIES" ;;
    printer)
      send 2; wait_for "DATA BASE NAME"
      send bank Enter; wait_for "TEST TITLE"
      send N; wait_for "QUESTION 1 FIRST LINE"
      send P; sleep 0.3
      send 1; sleep 0.5 ;;
  esac
}

# start_testbank_under_job_control: as start_testbank, but from a shell with
# job control, as a user runs it: Ctrl+Z stops the program and gives the
# shell the terminal, which then shows "STOPPED" and "TTY:same" if the
# terminal's modes are the shell's again; Enter then brings the program
# back with fg.
start_testbank_under_job_control() {
  cat >"$WORKDIR/run.sh" <<SCRIPT
#!/bin/bash
set -m
ulimit -c 0
printf 'SHELL BEFORE TESTBANK\n'
before="\$(stty -g)"
"$TESTBANK_BIN" &
echo \$! >"$WORKDIR/testbank.pid"
fg %1
status=\$?
if jobs -s | grep -q .; then
  [ "\$(stty -g)" = "\$before" ] && echo "STOPPED TTY:same" || echo "STOPPED TTY:changed"
  read -r _
  fg %1
  status=\$?
fi
[ "\$(stty -g)" = "\$before" ] && echo "TTY:same" || echo "TTY:changed"
echo "STATUS:\$status"
exec sleep 600
SCRIPT
  chmod +x "$WORKDIR/run.sh"
  tm -u -f /dev/null new-session -d -s testbank -x 80 -y 25 -c "$WORKDIR" \
    "env TERM=xterm-256color $WORKDIR/run.sh"
}

# signals_at SCREEN: each ending signal at that screen gives the terminal
# back (modes, main screen, cursor) and leaves the bank as it was; Ctrl+Z
# gives it back to the shell, and fg takes it again with the screen as it
# was.
signals_at() {
  local screen="$1" sig sum shown
  make_bank 40
  for sig in TERM HUP INT QUIT SEGV; do
    start_testbank
    to_screen "$screen"
    sum="$(bank_sum)"
    kill -s "$sig" "$(testbank_pid)"
    wait_for_exit $((128 + $(kill -l "$sig")))
    [ "$(tm display -p -t testbank '#{cursor_flag}')" = 1 ] || fail "SIG$sig left the cursor hidden"
    [ "$(bank_sum)" = "$sum" ] || fail "SIG$sig changed TESTS.REC"
    tm kill-server
  done

  start_testbank_under_job_control
  to_screen "$screen"
  shown="$(screen_text)"
  send C-z
  wait_for "STOPPED"
  screen_text | grep -qF "STOPPED TTY:same" || fail "Ctrl+Z did not give the shell its terminal modes"
  alternate_screen_on && fail "Ctrl+Z left the alternate screen on"
  [ "$(tm display -p -t testbank '#{cursor_flag}')" = 1 ] || fail "Ctrl+Z left the cursor hidden"
  send Enter
  sleep 0.5
  alternate_screen_on || fail "after fg the program does not draw on its screen again"
  # A pause goes on to its end; a printer wait shows the screen again when
  # it ends.
  if [ "$screen" = field ] || [ "$screen" = page_end ]; then
    [ "$(screen_text)" = "$shown" ] || fail "after fg the screen is not as it was"
  fi
  kill -s TERM "$(cat "$WORKDIR/testbank.pid")"
  wait_for_exit 143
  tm kill-server
}
