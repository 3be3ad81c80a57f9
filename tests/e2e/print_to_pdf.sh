#!/usr/bin/env bash
# A test printed to a PDF, as a teacher does it: print all, number the last
# page with its answer sheet, back to the main menu. The PDF appears then,
# whole: one PDF page per printed page, the test title as its title, the
# paper the system's default (libpaper's $PAPERSIZE here), the text searchable.
source "$(dirname "$0")/lib/tmux.bash" "$1"
command -v pdfinfo >/dev/null || fail "poppler-utils (pdfinfo, pdftotext) is needed"

# 20 true-and-false questions of MATH, with an accented letter and box
# drawing in code page 437.
for i in $(seq 1 20); do
  printf "%-10s%-4s%-72s%-72s%-72s%-60s%-4s%-60s" MATH 1 "" \
    "$(printf "Question %d: caf\x82 \xc9\xcd\xbb" "$i")" "" "" T ""
done >"$WORKDIR/TESTS.REC"

export TESTBANK_PRINTER="pdf:quiz.pdf" PAPERSIZE=letter
start_testbank
pass_intro
wait_for "ENTER QUESTIONS"
# Caps Lock is on: letters typed without Shift arrive as capitals.
send 2; wait_for "DATA BASE NAME"
send math Enter; wait_for "START A NEW TEST"
send y; sleep 0.3
send quiz Enter; wait_for "RETRIEVAL SCREEN"
send a; wait_for "PAGE LENGTH"
send 1; wait_for "ANOTHER COPY"
send n; wait_for "ANSWER SHEET"
send n; wait_for "TYPE # TO NUMBER PAGE"
[ -e "$WORKDIR/quiz.pdf" ] && fail "the PDF appeared before the job's end"
send '#'; wait_for "ANOTHER COPY"
send n; wait_for "ANSWER SHEET"
send y; wait_for "COPY OF THIS PAGES ANSWERS"
send n; wait_for "ENTER CLEARS THIS PROMPT"
send Enter; sleep 0.3
send m; wait_for "MAIN MENU"

pdf="$WORKDIR/quiz.pdf"
[ -s "$pdf" ] || fail "no quiz.pdf after the main menu"
info="$(pdfinfo "$pdf")"
grep -qE '^Pages: +3$' <<<"$info" || fail "not 3 pages (two pages and an answer sheet): $info"
grep -qE '^Title: +QUIZ$' <<<"$info" || fail "the title is not the test title: $info"
grep -q 'Page size: *612 x 792' <<<"$info" || fail "not the system's letter paper: $info"
text="$(pdftotext "$pdf" -)"
grep -qF 'Question 20: café ╔═╗' <<<"$text" || fail "the last question is not in the text"
grep -qF 'PAGE # 2 OF TEST - QUIZ' <<<"$text" || fail "no footer of page 2"
ls -A "$WORKDIR" | grep -q '^\.quiz' && fail "a temporary file was left beside the PDF"

send 3
wait_for_exit 0
echo "ok"
