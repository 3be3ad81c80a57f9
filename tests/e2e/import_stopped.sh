#!/usr/bin/env bash
# An import cut short: SIGINT, SIGTERM or SIGHUP while the bank is written
# takes every question back, says so and exits 128 + the signal; SIGKILL
# there leaves the bank as before for the next program that opens it. A
# file too large for any bank, a device without end and such a pipe are
# refused at once with their size.
set -uo pipefail
bin="$(realpath "$1")"
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v strace >/dev/null || { echo "strace is needed for this test"; exit 77; }
dir="$(mktemp -d)"; trap 'rm -rf "$dir"' EXIT
cd "$dir"

{
  for i in $(seq 1 3000); do printf '::q%d::Imported question %d {T}\n\n' "$i" "$i"; done
} >many.gift
printf '::one::The one question there before {T}\n' >one.gift
"$bin" import --name BEFORE one.gift 2>/dev/null || fail "the first import failed"
before="$(md5sum <TESTS.REC)"

# The signal comes while the new records are being synced (the second
# fdatasync: the first is the journal's).
for sig in INT:130 TERM:143 HUP:129 KILL:137; do
  name="${sig%%:*}" status="${sig##*:}"
  # (The leak checker of a sanitized build cannot run under strace.)
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
  strace -f -qq -o /dev/null -e trace=fdatasync -e "inject=fdatasync:signal=$name:when=2" \
    "$bin" import --name CUT many.gift 2>err.txt
  got=$?
  [ "$got" = "$status" ] || fail "SIG$name: exit status $got, not $status: $(cat err.txt)"
  if [ "$name" != KILL ]; then
    grep -qx "stopped by SIG$name: every question taken back, nothing stored" err.txt || fail "SIG$name: $(cat err.txt)"
    [ ! -e TESTS.JNL ] || fail "SIG$name: the journal was left"
  fi
  "$bin" list >list.txt 2>&1 || fail "list after SIG$name: $(cat list.txt)"
  [ "$(md5sum <TESTS.REC)" = "$before" ] || fail "SIG$name: the bank is not as before: $(cat list.txt)"
  grep -q CUT list.txt && fail "SIG$name: questions of the cut import are stored"
done

# Too large: a regular file, a device that never ends, a pipe that does not.
truncate -s $((64 * 1048576 + 1)) big.gift
"$bin" import --name BIG big.gift 2>err.txt
[ $? = 1 ] || fail "a 64 MB + 1 file was not refused"
grep -q "^big.gift: 67108865 bytes, larger than any bank holds" err.txt || fail "big file: $(cat err.txt)"
for source in /dev/zero pipe; do
  if [ "$source" = pipe ]; then
    timeout 20 sh -c "yes | '$bin' import --name BIG -" 2>err.txt
  else
    timeout 20 "$bin" import --name BIG /dev/zero 2>err.txt
  fi
  got=$?
  [ "$got" = 1 ] || fail "$source: exit status $got: $(cat err.txt)"
  grep -q "more than 67108864 bytes, larger than any bank holds" err.txt || fail "$source: $(cat err.txt)"
done
[ "$(md5sum <TESTS.REC)" = "$before" ] || fail "a refused file changed the bank"
echo ok
