#!/usr/bin/env bash
# Two programs at once: the screens store questions one after another while
# deletes of record 1 and renames of the whole bank run over and over in the
# same directory. All take the store lock, so no question is lost, none is
# written into a record that moved, and every record is whole.
source "$(dirname "$0")/lib/tmux.bash" "$1"
tb() { "$TESTBANK_BIN" -C "$WORKDIR" "$@"; }

count=300
for ((i = 1; i <= count; i++)); do
  printf '%-10s%-4s%-72s%-72s%-72s%-60s%-4s%-60s' BANK 1 "" "QUESTION $i" "" "" T ""
done >"$WORKDIR/TESTS.REC"

# Deletes (up to 250) and renames until the screens are done; the count of
# changes made so far is kept in a file.
(
  deleted=0 changes=0
  while [ ! -e "$WORKDIR/stop" ]; do
    if [ "$deleted" -lt 250 ]; then
      tb delete 1 >/dev/null || { echo "delete failed" >"$WORKDIR/editor.err"; exit 1; }
      deleted=$((deleted + 1))
    fi
    if ((changes % 2)); then tb rename OTHER BANK >/dev/null; else tb rename BANK OTHER >/dev/null; fi ||
      { echo "rename failed" >"$WORKDIR/editor.err"; exit 1; }
    changes=$((changes + 1))
    echo "$changes" >"$WORKDIR/changes.new" && mv "$WORKDIR/changes.new" "$WORKDIR/changes"  # never read half written
    sleep 0.01
  done
  echo "$deleted" >"$WORKDIR/deleted"
) &
editor=$!
for ((i = 0; i < 100; i++)); do [ -e "$WORKDIR/changes" ] && break; sleep 0.1; done

start_testbank
pass_intro
wait_for "ENTER QUESTIONS"
send 1
# Caps Lock is on in the program: lower case arrives as capitals.
for field in history 1 dates "typed 1" "" t; do
  sleep 0.2
  send -l "$field"
  send Enter
done
for k in 1 2 3 4 5; do
  wait_for "S = SAVE"
  [ "$k" = 1 ] && changes_before="$(cat "$WORKDIR/changes")"
  send S
  wait_for "SAVED"
  [ "$k" = 5 ] && break
  wait_for "RECORD #"
  for field in "typed $((k + 1))" "" t; do
    sleep 0.2
    send -l "$field"
    send Enter
  done
done
changes_after="$(cat "$WORKDIR/changes")"
touch "$WORKDIR/stop"
wait "$editor" || fail "$(cat "$WORKDIR/editor.err")"
deleted="$(cat "$WORKDIR/deleted")"
[ "$changes_after" -gt "$changes_before" ] || fail "no change ran while the screens stored"

shown="$(tb show)"
for k in 1 2 3 4 5; do
  [ "$(grep -c "^  QUESTION          TYPED $k$" <<<"$shown")" = 1 ] || fail "TYPED $k is not there exactly once"
done
# The questions left of the bank are the last ones, whole and in their order.
left="$(grep -o "QUESTION [0-9]*$" <<<"$shown" | awk '{ print $2 }' | tr '\n' ' ')"
[ "$left" = "$(seq $((deleted + 1)) $count | tr '\n' ' ')" ] || fail "after $deleted deletes the bank holds: $left"
[ "$(tb check)" = "sound: $((count - deleted + 5)) records, $((count - deleted + 5)) questions" ] || fail "check: $(tb check)"
send -l m
send Enter
wait_for "ENTER QUESTIONS"
send 3
wait_for_exit 0
echo "ok ($deleted deletes, $((changes_after - changes_before)) changes while storing)"
