#!/usr/bin/env bash
# export and import: a bank of every kind, every character a field can hold
# and GIFT's special characters goes out as Moodle XML and as GIFT and comes
# back into an empty directory byte for byte; xmllint finds the XML
# well-formed and gift-pegjs (NODE_PATH) reads the same questions from the
# GIFT. Then the command line: formats, names, refusals with their lines,
# a dry run, exit statuses, and an import cut short by a full disk that
# leaves TESTS.REC as it was.
set -uo pipefail
bin="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp="$(mktemp -d)"; [ -n "${KEEP_TMP:-}" ] && echo "$tmp" || trap 'rm -rf "$tmp"' EXIT
cd "$tmp"

# rec NAME KIND DATA LINE1 LINE2 CHOICE_A CHOICE_B CHOICE_C ANSWER BLANK1 BLANK2 BLANK3
rec() { printf '%-10s%-4s%-72s%-72s%-72s%-20s%-20s%-20s%-4s%-20s%-20s%-20s' "$@"; }
# bytes FROM TO: the CP437 bytes FROM..TO.
bytes() { local s="" i; for ((i = $1; i <= $2; i++)); do s+="\\x$(printf %02x "$i")"; done; printf '%b' "$s"; }
odd="$(printf '%b' '\x8e\x99\x9a{}#')"  # ÄÖÜ{}# in code page 437

gift_bank() {
  rec HISTORY 1 "Dates" "The war ended in 1945" "" "" "" "" T "" "" ""
  rec HISTORY 2 "" 'Which sign: ~ = # { } : \ ?' "Pick  one" "a=b" "c{d}" "e:f" B "" "" ""
  rec SCIENCE 3 "" "The sun is a ____." "" "" "" "" "" "st{a}r" "" ""
  rec SCIENCE 1 "" "" "  indented  twice" "" "" "" F "" "" ""
  rec "$odd" 1 "$(bytes 145 216)" "$(bytes 1 72)" "$(bytes 73 144)" "" "" "" T "" "" ""
  rec "$odd" 2 "" "all characters" "" "$(bytes 217 236)" "$(bytes 237 255)" "x" A "" "" ""
}
xml_bank() {
  gift_bank
  rec SCIENCE 3 "" "__ and __" "" "" "" "" "" "one" "two" ""
  rec SCIENCE 3 "" "" "" "" "" "" "" 'a}b~c' '#\/"' "x=y:z"
}
mkdir xml gift xml_back gift_back
xml_bank >xml/TESTS.REC
gift_bank >gift/TESTS.REC

# Through Moodle XML.
"$bin" -C xml export --output ../bank.xml 2>err || fail "export to XML: $(cat err)"
xmllint --noout --nonet bank.xml || fail "the exported XML is not well-formed"
grep -q '<question type="cloze">' bank.xml || fail "no cloze question for two blanks"
"$bin" -C xml_back import ../bank.xml 2>err || fail "import of the XML: $(cat err)"
[ "$(tail -1 err)" = "stored 8, refused 0" ] || fail "XML import summary: $(cat err)"
cmp xml/TESTS.REC xml_back/TESTS.REC || fail "the XML round trip changed TESTS.REC"

# Through GIFT, to standard output (the default format).
"$bin" -C gift export >bank.gift 2>err || fail "export to GIFT: $(cat err)"
"$bin" -C gift_back import ../bank.gift 2>err || fail "import of the GIFT: $(cat err)"
cmp gift/TESTS.REC gift_back/TESTS.REC || fail "the GIFT round trip changed TESTS.REC"
# Exported again, the same file: names and order are stable.
cmp <("$bin" -C gift_back export 2>/dev/null) bank.gift || fail "a second export differs"

# An independent reader sees the same questions.
node "$here/gift_questions.js" bank.gift >pegjs.txt 2>err || fail "gift-pegjs could not read the GIFT: $(cat err)"
expected='Category | $course$/top/HISTORY
Description | HISTORY-1 data | Dates | 
TF | HISTORY-1 | The war ended in 1945 | T
MC | HISTORY-2 | Which sign: ~ = # { } : \ ?\nPick  one | ~a=b =c{d} ~e:f
Category | $course$/top/SCIENCE
Short | SCIENCE-3 | The sun is a ____. | =st{a}r
TF | SCIENCE-4 | \n  indented  twice | F
Category | $course$/top/ÄÖÜ{}#'
[ "$(head -8 pegjs.txt)" = "$expected" ] || fail "gift-pegjs read:
$(head -8 pegjs.txt)"
[ "$(tail -n +9 pegjs.txt | cut -d'|' -f1,2)" = "Description | ÄÖÜ{}#-5 data 
TF | ÄÖÜ{}#-5 
MC | ÄÖÜ{}#-6 " ] || fail "gift-pegjs read the last questions as: $(tail -n +9 pegjs.txt | cut -d'|' -f1,2)"

# GIFT cannot hold two or three blanks: left out, listed, exit 3.
"$bin" -C xml export --output ../all.gift 2>err; [ $? = 3 ] || fail "a GIFT export leaving questions out did not exit 3"
grep -qx "TESTS.REC: record 7 (SCIENCE-7): fill in the blanks with 2 blanks cannot be written in GIFT: export it with --format xml" err ||
  fail "the left-out question is not listed: $(cat err)"
[ "$(tail -1 err)" = "exported 6, skipped 2" ] || fail "export summary: $(tail -1 err)"
"$bin" -C xml export --format xml --output ../forced.gift 2>/dev/null || fail "--format xml"
head -1 forced.gift | grep -q '^<?xml' || fail "--format does not win over the extension"
"$bin" -C xml export --name SCIENCE --name HISTORY --output ../two.xml 2>/dev/null || fail "export --name"
[ "$(grep -c '<question type="category">' two.xml)" = 2 ] || fail "export --name wrote other names"
grep -q 'ÄÖÜ' two.xml && fail "export --name wrote a name not asked for"
"$bin" -C xml export --name NOSUCH >/dev/null 2>err; [ $? = 3 ] || fail "an unknown name did not exit 3"

# Hand-written GIFT from standard input: refusals with file and line.
printf '%s\n' '$CATEGORY: $course$/top/MINE' '' '::ok::Fine {T}' '' '::num::' 'Pi is {#3.14}' '' \
  '::sa::Who {=me =I#yes}' >hand.gift
mkdir hand
"$bin" -C hand import --dry-run - <hand.gift 2>err; [ $? = 3 ] || fail "a dry run with a refusal did not exit 3"
[ "$(cat err)" = 'stdin:8: question 3 (sa): warning: feedback dropped
stdin:8: question 3 (sa): warning: other right answers dropped, "me" kept
stdin:5: question 2 (num): numerical questions cannot be kept
would store 2, refused 1' ] || [ "$(sort err)" = "$(sort <<'EOT'
stdin:8: question 3 (sa): warning: feedback dropped
stdin:8: question 3 (sa): warning: other right answers dropped, "me" kept
stdin:5: question 2 (num): numerical questions cannot be kept
would store 2, refused 1
EOT
)" ] || fail "dry run reported: $(cat err)"
[ -e hand/TESTS.REC ] && [ -s hand/TESTS.REC ] && fail "a dry run stored something"
"$bin" -C hand import ../hand.gift --name OTHER 2>err; [ $? = 3 ] || fail "an import with a refusal did not exit 3"
grep -qx '../hand.gift:5: question 2 (num): numerical questions cannot be kept' err || fail "refusal line: $(cat err)"
[ "$(tail -1 err)" = "stored 2, refused 1" ] || fail "import summary: $(tail -1 err)"
[ "$("$bin" -C hand list | sed -n 2p)" = "OTHER           1      0      1      0      2" ] || fail "--name: $("$bin" -C hand list)"

# Files that are not GIFT or XML: a message with the line, nothing stored, exit 1.
printf '::a::x {T}\n\n::b::open {=a\n' >broken.gift
printf '<?xml version="1.0"?>\n<quiz>\n<question>\n</quiz>\n' >broken.xml
head -c 3000 "$bin" >binary.gift
: >empty.txt
before="$(cat hand/TESTS.REC | od -c)"
for f in broken.gift broken.xml binary.gift empty.txt; do
  "$bin" -C hand import "../$f" 2>err; [ $? = 1 ] || fail "$f did not exit 1"
  grep -q "^\.\./$f:[0-9]*: " err || fail "$f: no line in the message: $(cat err)"
  grep -qx "nothing stored" err || fail "$f: $(cat err)"
done
grep -q "^../empty.txt:1: no questions in the file" err || fail "empty file message: $(cat err)"
[ "$(od -c hand/TESTS.REC)" = "$before" ] || fail "a broken file changed TESTS.REC"
"$bin" -C hand import ../no-such-file 2>err; [ $? = 1 ] || fail "a missing file did not exit 1"
"$bin" -C hand import 2>/dev/null; [ $? = 2 ] || fail "import without a file did not exit 2"
"$bin" -C hand import x.gift --format doc 2>/dev/null; [ $? = 2 ] || fail "a bad --format did not exit 2"
"$bin" -C hand import x.gift --name ELEVENCHARS 2>/dev/null; [ $? = 2 ] || fail "a long --name did not exit 2"
for blank in "" " "; do
  "$bin" -C hand import ../hand.gift --name "$blank" 2>/dev/null; [ $? = 2 ] || fail "a blank --name '$blank' did not exit 2"
done
# The content decides when the extension does not.
cp bank.xml bank.data
mkdir sniff && "$bin" -C sniff import ../bank.data 2>/dev/null && cmp sniff/TESTS.REC xml/TESTS.REC || fail "XML by its content"

# A disk that fills part-way: the bank is as it was, exit 1.
mkdir full && rec OLD 1 "" "old" "" "" "" "" T "" "" "" >full/TESTS.REC && rec OLD 1 "" "two" "" "" "" "" T "" "" "" >>full/TESTS.REC
cp full/TESTS.REC full.before
rm -f err
# Records 3-5 fit under the limit, 6 does not.
( ulimit -f 2; "$bin" -C full import ../bank.gift ) 2>err; [ $? = 1 ] || fail "an import past the file-size limit did not exit 1: $(cat err)"
cmp full/TESTS.REC full.before || fail "the failed import left TESTS.REC changed"
grep -q "^testbank import: " err || fail "no message for the failed import: $(cat err)"
echo ok
