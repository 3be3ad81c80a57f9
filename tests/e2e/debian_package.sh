#!/usr/bin/env bash
# scripts/package builds a Debian package that lintian accepts without errors;
# unpacked, it holds the program, its screens, the compressed manual and the
# copyright file, and the program runs from there. Skipped (status 77) where
# dpkg-deb is missing.
set -euo pipefail
command -v dpkg-deb >/dev/null || { echo "SKIP: dpkg-deb is missing; the package is not built"; exit 77; }
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

deb="$("$root/scripts/package" "$out/dist" | tail -n 1)"
[[ "$(basename "$deb")" =~ ^testbank_[0-9.]+_[a-z0-9]+\.deb$ ]] || fail "package name '$deb'"
depends="$(dpkg-deb -f "$deb" Depends)"
for d in libc6 libtinfo6 libcups2 fonts-dejavu-core; do
  [[ "$depends" == *"$d"* ]] || fail "Depends lacks $d: $depends"
done
# The PDF font is cut at build time: HarfBuzz is no runtime dependency.
[[ "$depends" != *harfbuzz* ]] || fail "Depends names HarfBuzz: $depends"
# The libraries linked from their static archives, and the font the PDF
# module carries a cut of, are named with the versions of their sources.
built_using="$(dpkg-deb -f "$deb" Built-Using)"
for s in fonts-dejavu gumbo-parser libcsv libpaper libunistring pugixml utf8proc; do
  [[ "$built_using" == *"$s (= "* ]] || fail "Built-Using lacks $s: $built_using"
done
if command -v lintian >/dev/null; then
  report="$(lintian --no-tag-display-limit "$deb" 2>&1 | grep -v 'running with root privileges' || true)"
  grep -q '^E:' <<<"$report" && fail "lintian reports errors:"$'\n'"$report"
  [ -n "$report" ] && echo "$report"
fi

dpkg-deb -x "$deb" "$out/root"
for f in usr/bin/testbank usr/share/man/man1/testbank.1.gz usr/share/doc/testbank/copyright \
         usr/share/doc/testbank/changelog.gz usr/share/testbank/screens/KORVAST.MEN \
         usr/lib/testbank/testbank-pdf.so usr/lib/testbank/testbank-cups.so usr/lib/testbank/testbank-report.so; do
  [ -e "$out/root/$f" ] || fail "the package has no /$f"
done
stray="$(cd "$out/root" && find . -type f | grep -v -E '^\./usr/(bin|lib/testbank|share/(doc|man|testbank))/' || true)"
[ -z "$stray" ] || fail "files outside the usual places: $stray"
[[ "$("$out/root/usr/bin/testbank" --version)" == "testbank "* ]] || fail "the packaged program does not run"
echo "ok"
