#!/usr/bin/env bash
# The manual page and --help agree: every option and command that --help or
# a command's help names is in the manual, every option the manual names is
# in some help text, and the manual renders without warnings.
set -euo pipefail
bin="$(realpath "$1")"
manual="$(dirname "$0")/../../man/testbank.1"
fail() { echo "FAIL: $*" >&2; exit 1; }

commands="$("$bin" --help | sed -n '/^Commands/,/^$/p' | awk 'NR > 1 && NF { print $1 }')"
[ -n "$commands" ] || fail "--help lists no commands"
help_text="$("$bin" --help)"
for c in $commands; do
  grep -qx "\.B $c" "$manual" || fail "the manual has no entry for the command '$c'"
  help_text+=$'\n'"$("$bin" help "$c")"
done

help_options="$(grep -o -E -- '(^|[^a-z])--[a-z][a-z-]*|(^|[ [])-C( |$)' <<<"$help_text" | grep -o -E -- '--?[a-zA-Z][a-z-]*' | sort -u)"
manual_options="$(grep -o -E -- '\\-\\-[a-z][a-z\\-]*' "$manual" | sed 's/\\-/-/g' | sort -u)"
for o in $help_options; do
  grep -qF -- "$(sed 's/-/\\-/g' <<<"$o")" "$manual" || fail "the manual does not name $o"
done
for o in $manual_options; do
  grep -qF -- "$o" <<<"$help_text" || fail "the manual names $o, which no help text does"
done

if command -v mandoc >/dev/null; then
  lint="$(mandoc -T lint -W warning "$manual" 2>&1 || true)"
  [ -z "$lint" ] || fail "mandoc -T lint: $lint"
fi
if command -v groff >/dev/null; then
  warnings="$(groff -ww -z -man "$manual" 2>&1)"
  [ -z "$warnings" ] || fail "groff -ww: $warnings"
fi
echo "ok"
