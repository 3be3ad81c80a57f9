#!/usr/bin/env bash
# The command line: --help and --version answer and exit 0 without a
# terminal; an unknown argument, or --printer without its destination, is
# refused with exit status 2 and a message on stderr; so is a printer
# destination that can never work and a printer time-out that is no number of
# seconds.
set -uo pipefail
bin="$(realpath "$1")"
fail() { echo "FAIL: $*" >&2; exit 1; }
dir="$(mktemp -d)"; trap 'rm -rf "$dir"' EXIT

out="$("$bin" --help </dev/null)"; [ $? = 0 ] || fail "--help did not exit 0"
[[ "$out" == usage:* ]] || fail "--help printed no usage"
out="$("$bin" --version </dev/null)"; [ $? = 0 ] || fail "--version did not exit 0"
[[ "$out" == "testbank "[0-9]* ]] || fail "--version printed '$out'"

err="$("$bin" --frobnicate 2>&1 >/dev/null </dev/null)"; [ $? = 2 ] || fail "an unknown argument did not exit 2"
[[ "$err" == *"unknown argument '--frobnicate'"* ]] || fail "no message for an unknown argument"
err="$("$bin" --printer 2>&1 >/dev/null </dev/null)"; [ $? = 2 ] || fail "--printer alone did not exit 2"
[[ "$err" == *"--printer needs a destination"* ]] || fail "--printer alone: '$err'"
for dest in '|' '|lp -t "open' "|lp 'open"; do
  err="$("$bin" --printer "$dest" 2>&1 >/dev/null </dev/null)"; [ $? = 2 ] || fail "--printer '$dest' did not exit 2"
  [[ "$err" == *"printer destination '$dest'"* ]] || fail "--printer '$dest': '$err'"
  err="$(TESTBANK_PRINTER="$dest" "$bin" 2>&1 >/dev/null </dev/null)"; [ $? = 2 ] || fail "TESTBANK_PRINTER='$dest' did not exit 2"
  [[ "$err" == *"printer destination '$dest'"* ]] || fail "TESTBANK_PRINTER='$dest': '$err'"
  err="$(cd "$dir" && "$bin" print --printer "$dest" 2>&1 >/dev/null </dev/null)"; [ $? = 2 ] || fail "print --printer '$dest' did not exit 2"
  [[ "$err" == *"printer destination '$dest'"* ]] || fail "print --printer '$dest': '$err'"
done
for t in 0 -1 abc 5s 0x10 ' 5' '5 ' +5 1e3 .5 5. inf nan 86400.001; do
  err="$(TESTBANK_PRINTER_TIMEOUT="$t" "$bin" 2>&1 >/dev/null </dev/null)"; [ $? = 2 ] || fail "time-out '$t' did not exit 2"
  [[ "$err" == *"TESTBANK_PRINTER_TIMEOUT"* ]] || fail "time-out '$t': '$err'"
done
for t in 5 0.5 0.001 86400; do
  err="$(TESTBANK_PRINTER_TIMEOUT="$t" "$bin" 2>&1 >/dev/null </dev/null)"
  [[ "$err" == *"needs a terminal"* ]] || fail "time-out '$t' was refused: '$err'"
done
echo "ok"
