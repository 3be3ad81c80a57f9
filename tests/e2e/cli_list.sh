#!/usr/bin/env bash
# The subcommand line: testbank --help lists the commands, help CMD and
# CMD --help explain one, -C DIR works in DIR, and list counts the questions
# of each data base name (empty records are not questions). Usage errors exit
# 2, a directory that cannot be entered exits 1.
set -uo pipefail
bin="$(realpath "$1")"
fail() { echo "FAIL: $*" >&2; exit 1; }
dir="$(mktemp -d)"; trap 'rm -rf "$dir"' EXIT

# record NAME KIND: one 354-byte record with a question line.
record() { printf '%-10s%-4s%-72s%-72s%-72s%-60s%-4s%-60s' "$1" "$2" "" "Q" "" "" "" ""; }
{ record MATH 1; record MATH 2; head -c 354 /dev/zero; record 'ÄRGER' 3; record MATH 3;
  record "" ""; } >"$dir/TESTS.REC"
# The name of the fourth record is stored in code page 437 (0x8E is Ä).
printf '\x8eRGER     ' | dd of="$dir/TESTS.REC" bs=1 seek=$((3 * 354)) conv=notrunc status=none

out="$("$bin" --help)"; [ $? = 0 ] || fail "--help did not exit 0"
[[ "$out" == *"testbank [-C DIR] COMMAND"* && "$out" == *"  list "* ]] || fail "--help lists no commands: $out"
[ "$("$bin" help list)" = "$("$bin" list --help)" ] || fail "help list and list --help differ"
[[ "$("$bin" help list)" == "usage: testbank [-C DIR] list"* ]] || fail "help list shows no usage"

expected="NAME          T/F     MC   FILL  OTHER  TOTAL
MATH            1      1      1      0      3
ÄRGER           0      0      1      0      1
(no name)       0      0      0      1      1
total           1      1      2      1      5"
out="$("$bin" -C "$dir" list)"; [ $? = 0 ] || fail "list did not exit 0"
[ "$out" = "$expected" ] || fail "list printed:
$out"
out="$(cd "$dir" && "$bin" list)"; [ "$out" = "$expected" ] || fail "list in the working directory differs"

empty="$(mktemp -d)"
out="$("$bin" -C "$empty" list)"; [ $? = 0 ] || fail "list of no bank did not exit 0"
[ "$(echo "$out" | tail -1)" = "total           0      0      0      0      0" ] || fail "empty bank: $out"
[ -e "$empty/TESTS.REC" ] && fail "list created TESTS.REC"
rmdir "$empty"

"$bin" frobnicate 2>/dev/null; [ $? = 2 ] || fail "an unknown command did not exit 2"
"$bin" list --bogus 2>/dev/null; [ $? = 2 ] || fail "an unknown option did not exit 2"
"$bin" help bogus 2>/dev/null; [ $? = 2 ] || fail "help of an unknown command did not exit 2"
"$bin" -C 2>/dev/null; [ $? = 2 ] || fail "-C without a directory did not exit 2"
err="$("$bin" -C "$dir/none" list 2>&1)"; [ $? = 1 ] || fail "-C into a missing directory did not exit 1"
[[ "$err" == *"cannot work in $dir/none"* ]] || fail "-C message: $err"
# Without a command, -C DIR hands the rest to the interactive program.
[[ "$("$bin" -C "$dir" --version)" == "testbank "* ]] || fail "-C DIR --version"
echo ok
