#!/usr/bin/env bash
# An import into the bank while the interactive program stores a question in
# the same directory: both take the same lock, so every question ends up in
# a record of its own and none is lost.
source "$(dirname "$0")/lib/tmux.bash" "$1"

# Enough questions that the import is still at work when the form stores.
{
  echo '$CATEGORY: $course$/top/IMPORTED'
  for i in $(seq 1 3000); do printf '\n::q%d::Imported question %d {T}\n' "$i" "$i"; done
} >"$WORKDIR/many.gift"

start_testbank
pass_intro
wait_for "ENTER QUESTIONS"
send 1
# Caps Lock is on in the program: lower case arrives as capitals.
for field in history 1 dates "the war ended in 1945" "" t; do
  sleep 0.2
  send -l "$field"
  send Enter
done
wait_for "S = SAVE"
"$TESTBANK_BIN" -C "$WORKDIR" import many.gift 2>"$WORKDIR/import.err" &
importer=$!
send S
wait_for "SAVED"
wait "$importer" || fail "the import failed: $(cat "$WORKDIR/import.err")"
[ "$(tail -1 "$WORKDIR/import.err")" = "stored 3000, refused 0" ] || fail "import: $(tail -1 "$WORKDIR/import.err")"
list="$("$TESTBANK_BIN" -C "$WORKDIR" list)"
[ "$(echo "$list" | grep '^HISTORY')" = "HISTORY         1      0      0      0      1" ] || fail "the typed question is not there: $list"
[ "$(echo "$list" | grep '^IMPORTED')" = "IMPORTED     3000      0      0      0   3000" ] || fail "imported: $list"
[ "$(stat -c %s "$WORKDIR/TESTS.REC")" = $((3001 * 354)) ] || fail "questions share a record"
send -l m
send Enter
wait_for "ENTER QUESTIONS"
send 3
wait_for_exit 0
echo ok
