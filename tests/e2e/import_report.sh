#!/usr/bin/env bash
# What import reports: a dry run into a bank with few free records says what
# the import then does, exit status included; a question file's control
# characters reach the terminal only as code points.
set -uo pipefail
bin="$(realpath "$1")"
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp="$(mktemp -d)"; [ -n "${KEEP_TMP:-}" ] && echo "$tmp" || trap 'rm -rf "$tmp"' EXIT
cd "$tmp"

rec() { printf '%-10s%-4s%-72s%-72s%-72s%-20s%-20s%-20s%-4s%-20s%-20s%-20s' "$@"; }
mkdir bank
one="$(rec FULL 1 "" "taken" "" "" "" "" T "" "" "")"
for ((i = 0; i < 9990; i++)); do printf '%s' "$one"; done >bank/TESTS.REC
{ echo '$CATEGORY: $course$/top/NEW'; for ((i = 1; i <= 20; i++)); do printf '\n::q%d::Question %d {T}\n' "$i" "$i"; done; } >twenty.gift

cp bank/TESTS.REC before
"$bin" -C bank import --dry-run ../twenty.gift 2>dry; dry_status=$?
cmp before bank/TESTS.REC || fail "a dry run changed TESTS.REC"
"$bin" -C bank import ../twenty.gift 2>real; real_status=$?
[ "$(tail -1 real)" = "stored 9, refused 11" ] || fail "import into 9 free records: $(tail -1 real)"
[ "$(tail -1 dry)" = "would store 9, refused 11" ] || fail "dry run into 9 free records: $(tail -1 dry)"
[ "$dry_status" = "$real_status" ] || fail "dry run exit $dry_status, import exit $real_status"
cmp <(head -n -1 dry) <(head -n -1 real) || fail "the dry run's refusals differ from the import's"

# The report keeps the file's order: a question refused for itself, one stored
# with a warning and those that found the bank full stand where the file has them.
mkdir nearly
for ((i = 0; i < 9997; i++)); do printf '%s' "$one"; done >nearly/TESTS.REC
printf '$CATEGORY: $course$/top/NEW\n' >mixed.gift
for q in '::a::A {T#why}' '::b::B {#1}' '::c::C {T}' '::d::D {F}' 'E {#2}' '::f::F {T}'; do printf '\n%s\n' "$q"; done >>mixed.gift
full="the bank is full: records 1-9999 all hold questions"
expected="../mixed.gift:3: question 1 (a): warning: feedback dropped
../mixed.gift:5: question 2 (b): numerical questions cannot be kept
../mixed.gift:9: question 4 (d): $full
../mixed.gift:11: question 5 (no name): numerical questions cannot be kept
../mixed.gift:13: question 6 (f): $full"
"$bin" -C nearly import --dry-run ../mixed.gift 2>dry; [ $? = 3 ] || fail "mixed dry run: exit $?"
"$bin" -C nearly import ../mixed.gift 2>real; [ $? = 3 ] || fail "mixed import: exit $?"
[ "$(cat dry)" = "$expected"$'\n'"would store 2, refused 4" ] || fail "mixed dry run reported: $(cat dry)"
[ "$(cat real)" = "$expected"$'\n'"stored 2, refused 4" ] || fail "mixed import reported: $(cat real)"

printf '$CATEGORY: X\n\n::t\033[2J::Clear\033]0;title\a {T}\n' >control.gift
mkdir ctl
"$bin" -C ctl import ../control.gift 2>err; [ $? = 3 ] || fail "a control character was not refused"
grep -q $'[\x01-\x08\x0b-\x1f\x7f]' err && fail "a control character reached the terminal: $(od -c err)"
grep -qx '../control.gift:3: question 1 (tU+001B\[2J): line 1 holds U+001B, which code page 437 cannot hold' err ||
  fail "the refusal quotes: $(cat err)"
echo ok
