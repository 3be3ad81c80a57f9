#!/usr/bin/env bash
# export --output: a file is replaced whole through a scratch file of a
# unique name that nobody can plant (a link left at FILE.part is not written
# through), keeping the mode of the file it replaces; a character device and
# a named pipe are written as they stand, never replaced by a file; a link
# is followed only when this user or root owns it.
set -uo pipefail
bin="$(realpath "$1")"
fail() { echo "FAIL: $*" >&2; exit 1; }
dir="$(mktemp -d)"; trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1

printf '$CATEGORY: $course$/top/MATH\n::A::Two and two make four {T}\n' >in.gift
"$bin" import in.gift >/dev/null 2>&1 || fail "the import failed"
"$bin" export >expected.gift 2>/dev/null || fail "export to standard output failed"
grep -q "Two and two" expected.gift || fail "export wrote: $(cat expected.gift)"

# A link planted at the old scratch name: the file it names stays as it was.
echo "victim's own" >victim; ln -s "$dir/victim" out.gift.part
"$bin" export --output out.gift 2>/dev/null || fail "export with a planted .part failed"
[ "$(cat victim)" = "victim's own" ] || fail "export wrote through the planted link"
[ -f out.gift ] && [ ! -L out.gift ] && cmp -s out.gift expected.gift || fail "out.gift is not the export"
[ -z "$(find . -name '.out.gift.*')" ] || fail "a scratch file was left behind"

# The mode of the file replaced is kept.
echo old >private.gift; chmod 600 private.gift
"$bin" export --output private.gift 2>/dev/null || fail "export over a 0600 file failed"
[ "$(stat -c %a private.gift)" = 600 ] || fail "the 0600 file became $(stat -c %a private.gift)"
cmp -s private.gift expected.gift || fail "private.gift is not the export"

# A named pipe is written as it stands.
mkfifo pipe.gift
cat pipe.gift >from-pipe & reader=$!
"$bin" export --format gift --output pipe.gift 2>/dev/null || fail "export to a named pipe failed"
wait "$reader"
[ -p pipe.gift ] || fail "the named pipe was replaced"
cmp -s from-pipe expected.gift || fail "the reader of the pipe got: $(cat from-pipe)"

# A link of this user's own is followed: the file it names is replaced, the
# link stays.
echo old >real.gift; ln -s real.gift mine.gift
"$bin" export --output mine.gift 2>/dev/null || fail "export through an own link failed"
[ -L mine.gift ] && cmp -s real.gift expected.gift || fail "the own link was not followed"

if [ "$(id -u)" = 0 ]; then
  # A character device of its own (the null device's numbers) stays one.
  mknod null c 1 3
  "$bin" export --format gift --output null 2>/dev/null || fail "export to a character device failed"
  [ -c null ] || fail "the character device was replaced by a file"
  # A link another user owns is not followed, and the message names it.
  echo "victim's own" >victim2; ln -s victim2 planted.gift; chown -h nobody planted.gift
  err="$("$bin" export --output planted.gift 2>&1)"; [ $? = 1 ] || fail "export through a planted link did not exit 1"
  [[ "$err" == *"Link owned by another user: planted.gift"* ]] || fail "planted link: '$err'"
  [ "$(cat victim2)" = "victim's own" ] && [ -L planted.gift ] || fail "the planted link was followed"
fi
echo ok
