#!/usr/bin/env bash
# Damaged and unusual TESTS.REC files on the real program, as the README's
# table says: control bytes and escape sequences in every field drawn as
# glyphs and printed as stored, a huge sparse file, a directory, a link.
source "$(dirname "$0")/lib/tmux.bash" "$1"
source "$(dirname "$0")/lib/screens.bash"

# record FIELD_TEXT: one 354-byte record, every field holding the text.
record() {
  local name="$1" text="$2" widths=(10 4 72 72 72 20 20 20 4 20 20 20) out="" w
  for w in "${widths[@]}"; do
    local f="$text"
    [ -z "$out" ] && f="$name"
    [ "$w" -eq 4 ] && [ ${#out} -eq 10 ] && f="1   "  # a true-and-false kind, so it prints
    while [ ${#f} -lt "$w" ]; do f="$f$text"; done
    out="$out${f:0:$w}"
  done
  printf '%s' "$out"
}

# 1. Control bytes and an escape sequence that would clear the screen and
# set the window title, in every field: drawn as glyphs, printed as stored.
nasty=$'\e[2J\e]0;OWNED\a\x01\x7f\xff'
LC_ALL=C record "X${nasty}" "$nasty" >"$WORKDIR/TESTS.REC"
retrieve_all
screen_text | grep -qF "←[2J←]0;OWNED" || fail "the escape sequence is not drawn as glyphs"
[ "$(tm display -p -t testbank '#{pane_title}')" != OWNED ] || fail "a record set the window title"
send P
wait_for "WHICH PAPER"
send 1
for ((i = 0; i < 50; i++)); do LC_ALL=C grep -qF "$nasty" "$WORKDIR/PRINTER.TXT" 2>/dev/null && break; sleep 0.1; done
send Q
wait_for_exit 0
LC_ALL=C grep -qF "$nasty" "$WORKDIR/PRINTER.TXT" || fail "the printed question is not as stored"

restart() {
  tm kill-session -t testbank 2>/dev/null || true
  start_testbank
  pass_intro
  wait_for "ENTER QUESTIONS"
}

# 2. A huge sparse file of zeros: its first record is empty, so the name is
# not found, at once; the next question goes into record 1.
rm -f "$WORKDIR/TESTS.REC" "$WORKDIR/PRINTER.TXT"
truncate -s 1T "$WORKDIR/TESTS.REC"
restart
send 2
wait_for "DATA BASE NAME"
send -l "?"; send Enter
wait_for "NEW TEST"
send N
wait_for "COULD NOT BE FOUND" 5
wait_for "DATA BASE NAME"
send -l M; send Enter
wait_for "ENTER QUESTIONS"
enter_and_save
wait_for "RECORD # 2"
send -l Q; send Enter
wait_for_exit 0
[ "$(head -c 7 "$WORKDIR/TESTS.REC" | tr a-z A-Z)" = HISTORY ] || fail "the question did not go into record 1"
[ "$(stat -c %s "$WORKDIR/TESTS.REC")" -eq $((1 << 40)) ] || fail "the sparse file changed its length"

# 3. TESTS.REC as a directory: the failure report at the first store.
rm -f "$WORKDIR/TESTS.REC"
mkdir "$WORKDIR/TESTS.REC"
restart
enter_and_save
wait_for_exit 1
screen_text | grep -qF "Bad file name in open_question_file TESTS.REC" || fail "no 'Bad file name' report"

# 4. A symbolic link: followed, the question goes into the file it names.
rmdir "$WORKDIR/TESTS.REC"
mkdir "$WORKDIR/elsewhere"
ln -s elsewhere/BANK "$WORKDIR/TESTS.REC"
restart
enter_and_save
wait_for "RECORD # 2"
send -l Q; send Enter
wait_for_exit 0
[ -L "$WORKDIR/TESTS.REC" ] || fail "the link was replaced"
[ "$(head -c 7 "$WORKDIR/elsewhere/BANK" | tr a-z A-Z)" = HISTORY ] || fail "the question is not in the linked file"
echo "ok"
