#!/usr/bin/env bash
# testbank show and check on real banks: show's blocks and its usage errors
# (exit 2, naming the bad argument), and check on each damaged bank of the
# README's table, reading only: the bank is byte for byte as before.
set -uo pipefail
bin="$(realpath "$1")"
fail() { echo "FAIL: $*" >&2; exit 1; }
dir="$(mktemp -d)"; trap 'chmod -R u+rwx "$dir"; rm -rf "$dir"' EXIT

# record NAME KIND DATA LINE1 LINE2 A B C ANSWER BLANK1 BLANK2 BLANK3
record() { printf '%-10s%-4s%-72s%-72s%-72s%-20s%-20s%-20s%-4s%-20s%-20s%-20s' "$@"; }
empty() { head -c 354 /dev/zero; }
tf() { record "$1" 1 "" "$2" "" "" "" "" T "" "" ""; }
sum() { md5sum <"$dir/TESTS.REC"; }
tb() { "$bin" -C "$dir" "$@"; }

{ tf MATH "IS 2+2 4?"; record MATH 2 "USE A PEN" "WHICH IS PRIME?" "PICK ONE" 4 7 9 B "" "" "";
  empty; record HIST 3 "" "THE ___ WAR ENDED IN ___" "" "" "" "" "" WORLD 1945 ""; } >"$dir/TESTS.REC"

expected="RECORD 1
  DATA BASE NAME    MATH
  KIND OF QUESTION  1 TRUE AND FALSE
  QUESTION          IS 2+2 4?
  ANSWER            T

RECORD 2
  DATA BASE NAME    MATH
  KIND OF QUESTION  2 MULTIPLE CHOICE
  DATA LINE         USE A PEN
  QUESTION          WHICH IS PRIME?
                    PICK ONE
  CHOICES           A. 4                    B. 7                    C. 9
  ANSWER            B

RECORD 4
  DATA BASE NAME    HIST
  KIND OF QUESTION  3 FILL IN THE BLANKS
  QUESTION          THE ___ WAR ENDED IN ___
  BLANKS            1. WORLD                2. 1945                 3."
out="$(tb show)"; [ $? = 0 ] || fail "show did not exit 0"
[ "$out" = "$expected" ] || fail "show printed:
$out"
out="$(tb show --record 3-4 --record 1 --name HIST)"
[ "$(grep ^RECORD <<<"$out")" = "RECORD 4" ] || fail "show --record --name: $out"
[ "$(tb show --record 3)" = $'RECORD 3\n  empty: a retrieval ends here' ] || fail "an empty record is not said to be empty"
err="$(tb show --name CHEM 2>&1)"; [ $? = 3 ] || fail "a name without questions did not exit 3"
[[ "$err" == *"no question has the name 'CHEM'"* ]] || fail "show --name CHEM: $err"

# Usage errors name what is wrong and change nothing.
before="$(sum)"
for bad in "--record 5:record 5 is out of range" "--record 0:'0' is not a record number" \
           "--record 4-2:'4-2' runs backwards" "--record=:an empty record number" \
           "--name ELEVENCHARS:at most 10 characters: 'ELEVENCHARS'" "extra:unexpected argument 'extra'"; do
  err="$(tb show ${bad%%:*} 2>&1)"; [ $? = 2 ] || fail "show ${bad%%:*} did not exit 2"
  [[ "$err" == *"${bad#*:}"* ]] || fail "show ${bad%%:*}: $err"
done
[ "$(sum)" = "$before" ] || fail "show changed the bank"

# check: a sound bank, then each damaged bank of the README's table.
{ tf MATH ONE; tf MATH TWO; empty; empty; } >"$dir/TESTS.REC"
out="$(tb check)"; [ $? = 0 ] || fail "check of a sound bank did not exit 0: $out"
[ "$out" = "sound: 4 records, 2 questions" ] || fail "check of a sound bank: $out"

checks() {  # EXPECTED-STATUS EXPECTED-LINE: check finds it and changes nothing
  local before out status
  before="$(sum)"
  out="$(tb check 2>&1)"; status=$?
  [ "$status" = "$1" ] || fail "check exited $status, not $1: $out"
  grep -qxF -- "$2" <<<"$out" || fail "check did not say '$2':
$out"
  [ "$(sum)" = "$before" ] || fail "check changed the bank"
}
{ tf MATH ONE; tf MATH TWO | head -c 100; } >"$dir/TESTS.REC"
checks 3 "record 2: cut short: 100 of 354 bytes (the rest reads as code 0)"
{ tf MATH ONE; empty; tf MATH TWO; } >"$dir/TESTS.REC"
checks 3 "record 2: empty, with questions after it: a retrieval ends here and never shows them"
{ tf MATH ONE; printf 'X\e[2J\x01    2   %-72s' "" ; record "" "" "" Q "" "" "" "" D "" "" "" | tail -c +87; } >"$dir/TESTS.REC"
checks 3 "record 2: control bytes in the data base name: 2, the first code 27 at column 2"
grep -qxF "record 2: a multiple-choice question answered 'D' (A, B or C)" <<<"$(tb check)" || fail "the answer D"
grep -qxF "record 2: a multiple-choice question with choice A empty" <<<"$(tb check)" || fail "the empty choice"
# A huge sparse file: its zero-filled records are empty; a question far on is never retrieved.
tf MATH ONE >"$dir/TESTS.REC"; truncate -s $((30000 * 354)) "$dir/TESTS.REC"
checks 0 "sound: 30000 records, 1 question"
tf MATH FAR | dd of="$dir/TESTS.REC" bs=354 seek=25000 conv=notrunc status=none
checks 3 "record 2: empty, as are the records up to 25000, with questions after it: a retrieval ends here and never shows them"
grep -qxF "record 20001: past record 20000, the last a retrieval reads: 1 question there is never shown" <<<"$(tb check)" ||
  fail "a question past record 20000"
# A journal left behind by a change that was cut off.
{ tf MATH ONE; } >"$dir/TESTS.REC"; printf 'left' >"$dir/TESTS.JNL"
checks 3 "TESTS.JNL: a change was cut off; the next testbank to open the bank puts it right (a journal of another bank is left alone)"
# --repair leaves a journal that is not this bank's where it is, and says so.
out="$(tb check --repair 2>/dev/null)"; [ $? = 3 ] || fail "check --repair with a stranger's journal did not exit 3"
grep -qxF "TESTS.JNL: not this bank's journal, so left alone: remove it once you know where it came from" <<<"$out" ||
  fail "check --repair: $out"
[ -e "$dir/TESTS.JNL" ] || fail "check --repair removed a journal that is not this bank's"
rm "$dir/TESTS.JNL"
# A symbolic link is followed; a read-only bank can be checked; a directory cannot.
mv "$dir/TESTS.REC" "$dir/real.rec"; ln -s real.rec "$dir/TESTS.REC"
checks 0 "sound: 1 record, 1 question"
rm "$dir/TESTS.REC"; mv "$dir/real.rec" "$dir/TESTS.REC"; chmod a-w "$dir/TESTS.REC"
checks 0 "sound: 1 record, 1 question"
chmod u+w "$dir/TESTS.REC"
if [ "$(id -u)" != 0 ]; then
  chmod a-r "$dir/TESTS.REC"
  err="$(tb check 2>&1)"; [ $? = 1 ] || fail "an unreadable bank did not exit 1"
  [[ "$err" == *"Permission denied"* ]] || fail "unreadable: $err"
  chmod u+r "$dir/TESTS.REC"
fi
rm "$dir/TESTS.REC"; mkdir "$dir/TESTS.REC"
err="$(tb check 2>&1)"; [ $? = 1 ] || fail "a directory did not exit 1"
[[ "$err" == "testbank check: Bad file name in read_bank TESTS.REC" ]] || fail "directory: $err"
rmdir "$dir/TESTS.REC"
# No bank at all is an empty, sound bank, and is not created.
[ "$(tb check)" = "sound: 0 records, 0 questions" ] || fail "no bank"
[ -e "$dir/TESTS.REC" ] && fail "check created TESTS.REC"
echo ok
