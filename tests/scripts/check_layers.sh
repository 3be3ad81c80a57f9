#!/usr/bin/env bash
# scripts/check-layers on small trees: an include that points down or
# sideways passes, one that points up fails and names the line, a folder with
# no layer fails; and the real src/ passes.
set -uo pipefail
check="$(realpath "$1")"
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

tree() {  # tree DIR FILE:INCLUDE...
  local dir="$1"; shift
  for entry in "$@"; do
    mkdir -p "$dir/$(dirname "${entry%%:*}")"
    printf '#include <string>\n#include "%s"\n' "${entry#*:}" >>"$dir/${entry%%:*}"
  done
}

tree "$tmp/good" entry/a.cpp:session/app.h entry/b.cpp:retrieval/scan.h app/d.cpp:entry/e.h \
  console/printer/p.cpp:base/runtime_failure.h main.cpp:app/dispatcher.h store/s.cpp:s.h
"$check" "$tmp/good" >/dev/null 2>&1 || fail "down and sideways includes were refused"

tree "$tmp/up" session/steps.cpp:console/keys.h session/help.cpp:entry/field_table.h
err="$("$check" "$tmp/up" 2>&1 >/dev/null)" && fail "session including entry passed"
[[ "$err" == *"src/session/help.cpp:2: includes \"entry/field_table.h\" from layer 3 above its own layer 2"* ]] ||
  fail "no line for the upward include: '$err'"
[[ "$err" != *steps.cpp* ]] || fail "a downward include was reported: '$err'"

tree "$tmp/stray" widgets/w.cpp:base/runtime_failure.h
err="$("$check" "$tmp/stray" 2>&1 >/dev/null)" && fail "a folder with no layer passed"
[[ "$err" == *"src/widgets/w.cpp is in a folder with no layer"* ]] || fail "stray folder: '$err'"

"$check" >/dev/null || fail "src/ itself has an upward include"
echo "ok"
