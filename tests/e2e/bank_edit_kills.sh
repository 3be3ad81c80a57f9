#!/usr/bin/env bash
# delete, rename and check --repair killed at each step in turn: strace stops
# the real program as its Nth call of a system call that writes, syncs,
# truncates, renames or removes begins, for every N until the program
# runs to its end. After each kill the next testbank to open the bank (list)
# finds it exactly as before or exactly as after, and no journal is left.
set -uo pipefail
bin="$(realpath "$1")"
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v strace >/dev/null || { echo "strace is not installed" >&2; exit 77; }
strace -qq -o /dev/null true 2>/dev/null || { echo "strace cannot trace here" >&2; exit 77; }
dir="$(mktemp -d)"; trap 'rm -rf "$dir"' EXIT
# In memory where there is a tmpfs, so the syncs cost nothing.
[ -d /dev/shm ] && [ -w /dev/shm ] && { rm -rf "$dir"; dir="$(mktemp -d /dev/shm/tb-kills.XXXXXX)"; }

record() { printf '%-10s%-4s%-72s%-72s%-72s%-60s%-4s%-60s' "$1" 1 "" "QUESTION $2" "" "" T ""; }
empty() { head -c 354 /dev/zero; }
# 40 questions, two names; for the repair, the same with empty records between.
plain() { for i in $(seq 1 40); do record "$([ $((i % 3)) = 0 ] && echo HIST || echo MATH)" "$i"; done; }
holes() { for i in $(seq 1 40); do record MATH "$i"; [ $((i % 13)) = 0 ] && empty; done; empty | head -c 90; }

sum() { md5sum <"$1/TESTS.REC" | cut -d' ' -f1; }
# The calls that change files or order them on disk (opening the journal
# before its first write leaves what a kill at that write leaves).
calls="pwrite64 ftruncate fdatasync fsync rename renameat renameat2 unlink unlinkat"
trials=0

trial() {  # BANK-MAKER COMMAND...
  local make="$1"; shift
  rm -rf "$dir/b"; mkdir "$dir/b"; $make >"$dir/b/TESTS.REC"
  local before; before="$(sum "$dir/b")"
  "$bin" -C "$dir/b" "$@" >/dev/null || [ $? = 3 ] || fail "$* did not run"
  local after; after="$(sum "$dir/b")"
  [ "$before" != "$after" ] || fail "$* changed nothing"
  local call n status now
  for call in $calls; do
    for ((n = 1; n < 200; n++)); do
      rm -rf "$dir/b"; mkdir "$dir/b"; $make >"$dir/b/TESTS.REC"
      # (The leak checker of a sanitized build cannot run under strace.)
      (ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
       strace -f -qq -o /dev/null -e trace="$call" -e inject="$call":signal=KILL:when="$n" \
        "$bin" -C "$dir/b" "$@" >/dev/null 2>&1; exit $?) 2>/dev/null
      status=$?
      "$bin" -C "$dir/b" list >/dev/null || fail "$*: list after a kill at $call #$n"
      [ -e "$dir/b/TESTS.JNL" ] && fail "$*: a journal is left after a kill at $call #$n"
      now="$(sum "$dir/b")"
      [ "$now" = "$before" ] || [ "$now" = "$after" ] || fail "$*: killed at $call #$n, the bank is neither as before nor as after"
      trials=$((trials + 1))
      [ "$status" = 137 ] || break  # it ran to its end: no call left to stop at
    done
  done
}

trial plain delete 1
trial plain delete 5-8 20 40
trial plain rename MATH ALGEBRA
trial plain rename HIST GEOGRAPHY --record 3 --record 9
trial holes check --repair
# A delete killed with its journal written: check reports the journal, and
# check --repair undoes the change (the bank as before) and says so.
for ((n = 1; n < 20; n++)); do
  rm -rf "$dir/b"; mkdir "$dir/b"; plain >"$dir/b/TESTS.REC"
  (ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
   strace -f -qq -o /dev/null -e trace=pwrite64 -e inject=pwrite64:signal=KILL:when="$n" \
    "$bin" -C "$dir/b" delete 1 >/dev/null 2>&1; exit $?) 2>/dev/null
  [ -e "$dir/b/TESTS.JNL" ] && break
done
[ -e "$dir/b/TESTS.JNL" ] || fail "no kill left a journal"
out="$("$bin" -C "$dir/b" check)"; [ $? = 3 ] || fail "check of a bank with a left journal did not exit 3"
[[ "$out" == "TESTS.JNL: a change was cut off;"* ]] || fail "check: $out"
out="$("$bin" -C "$dir/b" check --repair)" || fail "check --repair: $out"
[ "$(head -1 <<<"$out")" = "repaired: the change cut off in TESTS.JNL is undone" ] || fail "check --repair: $out"
[ "$(sum "$dir/b")" = "$(plain | md5sum | cut -d' ' -f1)" ] || fail "check --repair did not put the bank back"
echo "ok ($trials kills)"
