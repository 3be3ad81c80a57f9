#!/usr/bin/env bash
# From print to marks: two shuffled versions printed with their key, answer
# sheets made from the key (all right, all wrong, right on the odd
# positions only), graded. The scores are what the sheets were made to
# earn, and the choices counted land on the bank's right letters as
# TESTS.REC holds them, whatever letter each version printed.
set -uo pipefail
bin="$(realpath "$1")"
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v python3 >/dev/null || fail "python3 is needed"
dir="$(mktemp -d)"; trap 'rm -rf "$dir"' EXIT
cd "$dir"

# Twelve questions of MATH: four of each kind, in runs; mc right answers
# A, B, C, B; fill-ins of one to three blanks.
{
  for i in 1 2 3 4; do
    printf '%-10s%-4s%-72s%-72s%-72s%-60s%-4s%-60s' MATH 1 "" "Truth $i" "" "" "$([ $((i % 2)) = 1 ] && echo T || echo F)" ""
  done
  i=0; for right in A B C B; do
    i=$((i + 1))
    printf '%-10s%-4s%-72s%-72s%-72s%-20s%-20s%-20s%-4s%-60s' MATH 2 "" "Choice $i" "" "one $i" "two $i" "three $i" "$right" ""
  done
  i=0; for blanks in "Paris" "salt|pepper" "red|green|blue" "New York"; do
    i=$((i + 1)); IFS='|' read -r b1 b2 b3 <<<"$blanks"
    printf '%-10s%-4s%-72s%-72s%-72s%-60s%-4s%-20s%-20s%-20s' MATH 3 "" "Fill $i ____" "" "" "" "$b1" "${b2:-}" "${b3:-}"
  done
} >TESTS.REC

"$bin" print --name MATH --title QUIZ --versions 2 --seed 11 --key key.csv --printer out.txt 2>err.txt ||
  fail "print --key failed: $(cat err.txt)"
[ -s key.csv ] || fail "no key was written"

python3 - <<'PY' || fail "the sheets could not be made from the key"
import csv
rows = list(csv.DictReader(open("key.csv", newline="")))
versions = sorted({r["version"] for r in rows})
assert versions == ["A", "B"], versions
def right(r): return r["answer"]
def wrong(r):
    if r["kind"] == "tf": return "F" if r["answer"] == "T" else "T"
    if r["kind"] == "mc": return "B" if r["answer"] != "B" else "C"
    return " | ".join("zzz" for _ in r["answer"].split("|"))
with open("responses.csv", "w", newline="") as f:
    n = max(int(r["position"]) for r in rows)
    f.write(",".join(["student", "version"] + [str(i) for i in range(1, n + 1)]) + "\r\n")
    for v in versions:
        mine = sorted((r for r in rows if r["version"] == v), key=lambda r: int(r["position"]))
        for who, pick in (("right", lambda r: right(r)), ("wrong", wrong), ("blank", lambda r: ""),
                          ("odd", lambda r: right(r) if int(r["position"]) % 2 else wrong(r))):
            f.write(",".join([f"{who} {v}", v] + [pick(r) for r in mine]) + "\r\n")
PY

"$bin" grade key.csv responses.csv --scores scores.csv --items items.csv >summary.txt 2>err.txt ||
  fail "grade exited $?: $(cat err.txt)"
expected="student,version,score,max,percent
right A,A,12,12,100
wrong A,A,0,12,0
blank A,A,0,12,0
odd A,A,6,12,50
right B,B,12,12,100
wrong B,B,0,12,0
blank B,B,0,12,0
odd B,B,6,12,50"
[ "$(tr -d '\r' <scores.csv)" = "$expected" ] || fail "the scores are not what the sheets earn:
$(cat scores.csv)"

# Each mc question's right letter of the bank (read from TESTS.REC, not the
# key) holds exactly the sheets that answered it right.
python3 - <<'PY' || fail "the choices do not land on the bank's letters"
import csv
bank = open("TESTS.REC", "rb").read()
items = {int(i["record"]): i for i in csv.DictReader(open("items.csv", newline=""))}
key = list(csv.DictReader(open("key.csv", newline="")))
# The right sheets, and the odd sheets where the question stood at an odd place.
def right_count(n):
    return 2 + sum(int(r["position"]) % 2 for r in key if int(r["record"]) == n)
assert sorted(items) == list(range(1, 13)), sorted(items)
for n in range(5, 9):
    rec = bank[(n - 1) * 354:n * 354]
    letter = rec[10 + 4 + 72 * 3 + 60:10 + 4 + 72 * 3 + 61].decode()
    counts = {l: int(items[n][l]) for l in "ABC"}
    assert counts[letter] == right_count(n), (n, letter, counts)
    assert sum(counts.values()) == 6 and int(items[n]["blank"]) == 2, (n, counts, items[n])
    assert items[n]["line1"] == f"Choice {n - 4}", items[n]
PY
echo "ok"
