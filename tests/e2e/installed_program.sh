#!/usr/bin/env bash
# `cmake --install` into a fresh prefix gives a program that runs from there:
# it answers --version and --help, its manual page renders, and in a working
# directory far from the build it finds its screen images beside its own
# bin/ and shows the intro and the menu; it prints to PDF through the module
# of the PDF and CUPS ports installed in lib/testbank/, which the program
# itself does not link, and reports that module's faults; at its start it
# maps only the C library, the unwinder and libtinfo.
set -euo pipefail
build="$(dirname "$(realpath "$1")")"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
bin="$prefix/bin/testbank"

for f in "$bin" "$prefix/share/testbank/screens/KORVAST.MEN" "$prefix/share/man/man1/testbank.1" \
         "$prefix/share/doc/testbank/README.md" "$prefix/share/doc/testbank/LICENSE"; do
  [ -e "$f" ] || { echo "FAIL: the install has no $f" >&2; exit 1; }
done
[[ "$("$bin" --version)" == "testbank "[0-9]* ]] || { echo "FAIL: installed --version" >&2; exit 1; }
"$bin" --help | grep -q '^usage: testbank' || { echo "FAIL: installed --help" >&2; exit 1; }
# A command: the questions imported from standard input are listed.
bank="$(mktemp -d)"
trap 'rm -rf "$prefix" "$bank"' EXIT
printf '$CATEGORY: $course$/top/SCIENCE\n\n::A::Water boils at 100 degrees.{T}\n' |
  "$bin" -C "$bank" import - --format gift 2>/dev/null
"$bin" -C "$bank" list | grep -qE '^SCIENCE +1 +0 +0 +0 +1$' || { echo "FAIL: installed list" >&2; exit 1; }
# At its start the program maps the C library, the shared unwinder and
# libtinfo, nothing more: the rest is linked in or loaded when used. (A
# sanitized build maps its runtime and the shared C++ library as well.)
started='linux-vdso|/.*/ld-linux[-a-z0-9_]*|libc|libm|libgcc_s|libtinfo'
ldd "$bin" | grep -q libasan && started="$started|libasan|libubsan|libstdc\+\+"
mapped="$(ldd "$bin" | awk '{print $1}' | grep -vE "^($started)\.so" || true)"
[ -z "$mapped" ] || { echo "FAIL: the program maps more at its start: $(ldd "$bin")" >&2; exit 1; }
"$bin" -C "$bank" print --name SCIENCE --title QUIZ --printer "pdf:$bank/quiz.pdf" 2>/dev/null ||
  { echo "FAIL: installed print to PDF" >&2; exit 1; }
# A fault of the PDF module's own (a folder that does not exist) reaches the
# program as its failure report.
status=0
message="$("$bin" -C "$bank" print --name SCIENCE --printer "pdf:$bank/none/quiz.pdf" 2>&1)" || status=$?
[[ $status == 1 && "$message" == *"cannot write $bank/none/quiz.pdf"* ]] ||
  { echo "FAIL: a fault in the PDF module (status $status): $message" >&2; exit 1; }
# The program copied away from its module says so, and prints nothing.
mkdir "$bank/alone" && cp "$bin" "$bank/alone/"
status=0
message="$("$bank/alone/testbank" -C "$bank" print --name SCIENCE --printer "pdf:$bank/lost.pdf" 2>&1)" || status=$?
[[ $status == 1 && "$message" == *"cannot load testbank-pdf.so"* && ! -e "$bank/lost.pdf" ]] ||
  { echo "FAIL: without its module (status $status): $message" >&2; exit 1; }
if command -v pdftotext >/dev/null; then
  pdftotext "$bank/quiz.pdf" - | grep -q 'Water boils at 100 degrees' || { echo "FAIL: the installed PDF" >&2; exit 1; }
fi
if command -v man >/dev/null; then
  warnings="$(MANWIDTH=80 man -l "$prefix/share/man/man1/testbank.1" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || { echo "FAIL: the manual page renders with warnings: $warnings" >&2; exit 1; }
fi

source "$(dirname "$0")/lib/tmux.bash" "$bin"
start_testbank
pass_intro
wait_for "ENTER QUESTIONS"
send 3
wait_for_exit 0
echo "ok"
