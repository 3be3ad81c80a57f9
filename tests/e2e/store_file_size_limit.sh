#!/usr/bin/env bash
# A file-size limit (ulimit -f) that the next question would cross: the
# store ends the program with the ordinary failure report, the terminal is
# given back, "SAVED" never shows and TESTS.REC is as it was.
source "$(dirname "$0")/lib/tmux.bash" "$1"
source "$(dirname "$0")/lib/screens.bash"

for i in 1 2 3 4 5; do printf '%-354s' "OLD$i"; done >"$WORKDIR/TESTS.REC"
cp "$WORKDIR/TESTS.REC" "$WORKDIR/before"
E2E_SHELL_SETUP="ulimit -f 2"  # 2048 bytes: record 6 would end at byte 2124
start_testbank
pass_intro
wait_for "ENTER QUESTIONS"
enter_and_save
wait_for_exit 1
screen_text | grep -qF "Disk full in write_question TESTS.REC" || fail "no 'Disk full' report"
screen_text | grep -qF "SAVED" && fail "SAVED was shown for a store that failed"
cmp -s "$WORKDIR/TESTS.REC" "$WORKDIR/before" || fail "TESTS.REC changed"
[ ! -e "$WORKDIR/TESTS.JNL" ] || fail "a journal was left behind"
echo "ok"
