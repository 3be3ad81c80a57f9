#!/usr/bin/env bash
# testbank grade as a teacher uses it: a class of 40 on two versions whose
# questions and choices are in different orders, the answers saved by a
# spreadsheet (semicolons, a byte order mark, CR LF, a quoted name), one
# pupil who answered nothing, fill-ins with some blanks right. Every figure
# of the summary, the scores and the item table is checked against Python's
# own statistics module; the PDF report is read back and rendered. Then the
# faults: lines left out (exit 3), and a class that cannot be graded (exit
# 1, nothing written).
set -uo pipefail
bin="$(realpath "$1")"
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in python3 pdftotext pdftoppm pdfinfo; do
  command -v "$tool" >/dev/null || fail "$tool is needed"
done
dir="$(mktemp -d)"; trap 'rm -rf "$dir"' EXIT
cd "$dir"

# The bank: record n holds "Question n" as line 1.
for n in $(seq 1 12); do
  printf '%-10s%-4s%-72s%-72s%-72s%-60s%-4s%-60s' MATH 1 "" "Question $n" "" "" "" ""
done >TESTS.REC

# The key, the responses, and the marks each pupil earned (marks.json).
python3 - <<'PY' || fail "the fixture could not be made"
import json, random
rng = random.Random(7)
kinds = {r: "tf" for r in (1, 2, 3, 4)} | {r: "mc" for r in (5, 6, 7, 8)} | {r: "fill" for r in (9, 10, 11, 12)}
truth = {1: "T", 2: "F", 3: "T", 4: "F"}
right_letter = {5: "A", 6: "B", 7: "C", 8: "B"}
blanks = {9: ["Paris", "London"], 10: ["salt", "pepper"], 11: ["New York"], 12: ["red", "green", "blue"]}
versions = {}
for v in "AB":
    order = list(range(1, 13)); rng.shuffle(order)
    versions[v] = [(r, "".join(rng.sample("ABC", 3)) if kinds[r] == "mc" else "") for r in order]
with open("key.csv", "w", newline="") as k:
    k.write("version,position,section,number,record,kind,answer,choice_order\r\n")
    for v, rows in versions.items():
        for pos, (r, order) in enumerate(rows, 1):
            if kinds[r] == "tf": answer = truth[r]
            elif kinds[r] == "mc": answer = "ABC"[order.index(right_letter[r])]
            else: answer = " | ".join(blanks[r])
            k.write(f"{v},{pos},1,{pos},{r},{kinds[r]},{answer},{order}\r\n")
pupils, marks = [], {}
for p in range(40):
    name = "Lee; Ann" if p == 1 else f"Pupil {p:02d}"
    v = "AB"[p % 2]
    ability = 0.25 + 0.7 * p / 39
    cells, earned, chosen = [], {}, {}
    for r, order in versions[v]:
        if p == 0 or rng.random() < 0.05:
            cells.append(""); earned[r] = 0; continue
        if kinds[r] == "tf":
            ok = rng.random() < ability
            cells.append((truth[r] if ok else "TF".replace(truth[r], "")) + rng.choice(["", ".", " "]).lower())
            earned[r] = 1 if ok else 0
        elif kinds[r] == "mc":
            letter = right_letter[r] if rng.random() < ability else rng.choice("ABC".replace(right_letter[r], ""))
            if r == 8 and p % 3 == 0: letter = "C"   # a popular wrong choice
            cells.append("ABC"[order.index(letter)].lower() if p % 4 == 0 else "ABC"[order.index(letter)])
            earned[r] = 1 if letter == right_letter[r] else 0; chosen[r] = letter
        else:
            parts, got = [], 0
            for b in blanks[r]:
                roll = rng.random()
                if roll < ability: parts.append(rng.choice([b, b.upper(), "  " + b.lower() + " ", b.replace(" ", "   ")])); got += 1
                elif roll < ability + 0.15: parts.append("")
                else: parts.append("wrong")
            cells.append("|".join(parts)); earned[r] = got / len(blanks[r])
    pupils.append((name, v, cells)); marks[name] = {"version": v, "marks": earned, "chosen": chosen,
                                                    "answered": {r: c.strip() != "" for (r, _), c in zip(versions[v], cells)}}
with open("responses.csv", "w", newline="", encoding="utf-8-sig") as f:
    f.write(";".join(["student", "version"] + [str(i) for i in range(1, 13)]) + "\r\n")
    for name, v, cells in pupils:
        f.write(";".join([f'"{name}"' if ";" in name else name, v] + cells) + "\r\n")
json.dump({"marks": marks, "order": [p[0] for p in pupils], "right_letter": right_letter}, open("marks.json", "w"))
PY

"$bin" grade key.csv responses.csv --scores scores.csv --items items.csv --report report.pdf --paper letter \
  >summary.txt 2>errors.txt
status=$?
[ "$status" = 0 ] || fail "grade exited $status: $(cat errors.txt)"
grep -qx "graded 40, left out 0" errors.txt || fail "no count on standard error: $(cat errors.txt)"

# Every figure against Python's statistics module.
python3 - <<'PY' || fail "the figures differ from Python's (above)"
import csv, json, re, statistics as st, sys
data = json.load(open("marks.json")); marks = data["marks"]; names = data["order"]
records = list(range(1, 13))
matrix = [[marks[n]["marks"][str(r)] for r in records] for n in names]
totals = [sum(row) for row in matrix]
bad = []
def near(what, got, want, tol):
    if want is None:
        if got not in ("", "-"): bad.append(f"{what}: {got!r}, expected none")
    elif got in ("", "-") or abs(float(got) - want) > tol: bad.append(f"{what}: {got!r}, expected {want}")

summary = open("summary.txt").read()
def field(label):
    m = re.search(rf"^{label}: +(-|[-0-9.]+)", summary, re.M)
    return m.group(1) if m else "missing"
item_vars = sum(st.variance([row[i] for row in matrix]) for i in range(12))
alpha = 12 / 11 * (1 - item_vars / st.variance(totals))
if field("pupils") != "40": bad.append("pupils: " + field("pupils"))
near("mean", field("mean"), st.mean(totals), 0.005)
near("median", field("median"), st.median(totals), 0.005)
near("standard deviation", field("standard deviation"), st.stdev(totals), 0.005)
near("lowest", field("lowest"), min(totals), 0.005)
near("highest", field("highest"), max(totals), 0.005)
near("reliability", field("reliability"), alpha, 0.005)
if "Cronbach's alpha" not in summary: bad.append("fill-ins score shares: the reliability is alpha, not KR-20")

scores = list(csv.DictReader(open("scores.csv", newline="")))
if [s["student"] for s in scores] != names: bad.append("scores.csv is not in the responses' order")
for s, total in zip(scores, totals):
    near("score of " + s["student"], s["score"], total, 0.005)
    near("percent of " + s["student"], s["percent"], 100 * total / 12, 0.05)
    if s["max"] != "12" or s["version"] != marks[s["student"]]["version"]: bad.append(f"scores.csv row {s}")

items = list(csv.DictReader(open("items.csv", newline="")))
if [int(i["record"]) for i in items] != records: bad.append("items.csv is not by record")
flagged = []
for i, item in zip(range(12), items):
    r = records[i]; col = [row[i] for row in matrix]; rest = [t - c for t, c in zip(totals, col)]
    try: disc = st.correlation(col, rest)
    except st.StatisticsError: disc = None
    near(f"mean of {r}", item["mean"], st.mean(col), 0.0005)
    near(f"discrimination of {r}", item["discrimination"], disc, 0.0005)
    answered = sum(marks[n]["answered"][str(r)] for n in names)
    if item["answered"] != str(answered) or item["blank"] != str(40 - answered): bad.append(f"answered/blank of {r}: {item}")
    if item["line1"] != f"Question {r}": bad.append(f"line 1 of {r}: {item['line1']!r}")
    counts = [str(sum(marks[n]["chosen"].get(str(r)) == l for n in names)) for l in "ABC"] if r in (5, 6, 7, 8) else ["", "", ""]
    if [item["A"], item["B"], item["C"]] != counts: bad.append(f"choices of {r}: {item}, expected {counts}")
    wrong_more = r in (5, 6, 7, 8) and max(int(c) for c in counts) > int(counts["ABC".index(data["right_letter"][str(r)])])
    if st.mean(col) < 0.2 or st.mean(col) > 0.95 or (disc is not None and disc < 0.2) or wrong_more: flagged.append(r)
listed = [int(x) for x in re.findall(r"^  record (\d+): ", summary, re.M)]
if listed != flagged: bad.append(f"questions to look at {listed}, expected {flagged}")
if 8 not in flagged: bad.append("the fixture's popular wrong choice of record 8 is not flagged")
json.dump(flagged, open("flagged.json", "w"))
print("\n".join(bad), file=sys.stderr); sys.exit(1 if bad else 0)
PY

# The report: on the paper asked for, with what the teacher looks for.
grep -q 'Page size: *612 x 792' <<<"$(pdfinfo report.pdf)" || fail "the report is not on letter paper"
text="$(pdftotext -layout report.pdf -)"
for want in "GRADE REPORT - responses.csv" "pupils: *40" "SCORES" "QUESTIONS" "ITEM TABLE" \
  "^ *8 mc .*Question 8$" "^ *12 fill .*Question 12$"; do
  grep -qE -- "$want" <<<"$text" || fail "the report shows no '$want':
$text"
done
for r in $(python3 -c 'import json; print(*json.load(open("flagged.json")))'); do
  grep -qE "^\* $r( |$)" <<<"$text" || fail "question $r to look at is not marked * on the report"
done
[ "$(grep -cE '^\* [0-9]+' <<<"$text")" = "$(python3 -c 'import json; print(len(json.load(open("flagged.json"))))')" ] ||
  fail "the report marks other questions than the summary lists"
# The histogram's bars are drawn: grey boxes on the first page.
pdftoppm -f 1 -l 1 -r 36 -gray report.pdf page || fail "pdftoppm could not render the report"
python3 - <<'PY' || fail "no histogram bars on the report's first page"
import glob
data = open(glob.glob("page*.pgm")[0], "rb").read()
head = data.split(b"\n", 3); pixels = head[3]
grey = sum(1 for b in pixels if 120 <= b <= 160)
raise SystemExit(0 if grey > 200 else 1)
PY

# A long test: the report goes on over pages, each with its headings.
python3 - <<'PY'
with open("long-key.csv", "w") as k, open("long.csv", "w") as r:
    k.write("version,position,section,number,record,kind,answer,choice_order\n")
    k.writelines(f",{p},1,{p},{p},mc,{'ABC'[p % 3]},ABC\n" for p in range(1, 121))
    r.write("student,version," + ",".join(str(p) for p in range(1, 121)) + "\n")
    r.writelines(f"P{s},," + ",".join("ABC"[(p + s) % 3] for p in range(1, 121)) + "\n" for s in range(6))
PY
"$bin" grade long-key.csv long.csv --report long.pdf >/dev/null 2>&1 || fail "the long test was not graded"
pages="$(pdfinfo long.pdf | awk '/^Pages:/ { print $2 }')"
[ "$pages" -ge 4 ] || fail "120 questions on $pages pages"
for p in $(seq 2 "$pages"); do
  first="$(pdftotext -layout -f "$p" -l "$p" long.pdf - | grep -m1 -E '[a-z0-9]')"
  [[ "$first" == *"record kind answered"* || "$first" == *"discrimination (-1 to 1)"* ]] ||
    fail "page $p of the report starts without its headings: $first"
done
rm long-key.csv long.csv long.pdf

# Faulty lines are named and left out; the rest is graded as before.
cp scores.csv scores.before
{ cat responses.csv
  printf 'Pupil 05;B;T\r\n'            # too few cells
  printf 'Pupil 07;A;;;;;;;;;;;;\r\n'  # listed twice
  printf 'New;C;;;;;;;;;;;;\r\n'       # no version C
  printf 'Odd;A;X;;;;;;;;;;;\r\n'; } >more.csv
"$bin" grade key.csv more.csv --scores scores.csv 2>errors.txt >/dev/null
[ $? = 3 ] || fail "faulty lines did not exit 3"
for line in 42 43 44 45; do grep -q "^more.csv:$line: " errors.txt || fail "line $line not named: $(cat errors.txt)"; done
grep -qx "graded 40, left out 4" errors.txt || fail "not graded 40, left out 4: $(cat errors.txt)"
cmp -s scores.csv scores.before || fail "the left-out lines changed the scores"

# Nothing gradable, or a file that is not there or not a key: exit 1, no file.
printf 'student,version,1,2,3,4,5,6,7,8,9,10,11,12\r\nOdd,Q,,,,,,,,,,,,\r\n' >none.csv
head -3 responses.csv | sed '1s/student;version/name;form/' >badhead.csv
for args in "key.csv none.csv" "key.csv missing.csv" "responses.csv responses.csv" "key.csv badhead.csv"; do
  # shellcheck disable=SC2086
  "$bin" grade $args --scores out.csv --report out.pdf 2>errors.txt >/dev/null
  [ $? = 1 ] || fail "grade $args did not exit 1: $(cat errors.txt)"
  [ -e out.csv ] || [ -e out.pdf ] && fail "grade $args wrote a file"
  grep -q "nothing graded\|missing.csv" errors.txt || fail "grade $args does not say why: $(cat errors.txt)"
done
grep -q "^responses.csv:1: not a testbank key" <(
  "$bin" grade responses.csv responses.csv 2>&1) || fail "a key that is not a key is not named FILE:LINE"
# Usage errors: exit 2 with the reason.
while IFS='|' read -r args reason; do
  # shellcheck disable=SC2086
  "$bin" grade $args 2>errors.txt >/dev/null; status=$?
  [ "$status" = 2 ] || fail "grade $args exited $status, not 2"
  grep -qF "testbank grade: $reason" errors.txt || fail "grade $args: $(cat errors.txt)"
done <<'TABLE'
key.csv|give the key and the responses
key.csv responses.csv extra.csv|give the key and the responses
key.csv responses.csv --paper a5|--paper is a4 or letter
key.csv responses.csv --scores a.csv --scores=b.csv|--scores is given more than once
key.csv responses.csv --items|--items needs a value
key.csv responses.csv --bogus|unknown option '--bogus'
key.csv responses.csv --report -|the files of --scores, --items and --report are files, not '-'
TABLE
"$bin" grade --paper=a4 key.csv responses.csv --items=items2.csv >/dev/null 2>&1 || fail "--opt=value before the files failed"
[ -s items2.csv ] && rm items2.csv || fail "--items=items2.csv wrote nothing"
# An output that would replace an input or another output is refused.
cp responses.csv kept.csv
for args in "--scores responses.csv" "--items ./key.csv" "--scores a.csv --report a.csv"; do
  # shellcheck disable=SC2086
  "$bin" grade key.csv responses.csv $args 2>/dev/null >/dev/null
  [ $? = 2 ] || fail "grade $args did not exit 2"
done
cmp -s responses.csv kept.csv || fail "the responses were replaced"
[ -e a.csv ] && fail "a refused command wrote a file"
ls -A | grep -qvE '^(TESTS\.REC|key\.csv|responses\.csv|kept\.csv|marks\.json|flagged\.json|summary\.txt|errors\.txt|scores\.csv|scores\.before|items\.csv|report\.pdf|page.*\.pgm|more\.csv|none\.csv|badhead\.csv)$' &&
  fail "a file was left behind: $(ls -A)"
echo "ok"
