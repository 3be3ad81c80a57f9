#!/usr/bin/env bash
# Under GNU screen, which erases in the default colours (no back-colour
# erase), every cell shows the background it has in a terminal that erases
# in the current colour: the entry form and the menu drawn through screen,
# inside tmux, match them drawn in tmux directly, cell for cell.
source "$(dirname "$0")/lib/tmux.bash" "$1"
command -v screen >/dev/null || { echo "SKIP: GNU screen is not installed" >&2; exit 77; }
command -v python3 >/dev/null || { echo "SKIP: python3 is needed to read the cells" >&2; exit 77; }

# The background of each of the 80 x 25 cells, one row a line, from the
# pane with its colours.
backgrounds() {
  tm capture-pane -p -e -N -t testbank | python3 -c '
import re, sys
bg = "49"  # a colour runs on from one row to the next
for line in sys.stdin.read().split("\n")[:25]:
    cells = []
    for part in re.split(r"(\x1b\[[0-9;:]*m)", line):
        if part.startswith("\x1b["):
            codes = part[2:-1].split(";") if part[2:-1] else ["0"]
            i = 0
            while i < len(codes):
                c = codes[i]
                if c in ("", "0", "49"): bg = "49"
                elif c in ("38", "48") and i + 1 < len(codes):
                    n = 3 if codes[i + 1] == "5" else 5
                    if c == "48": bg = "48;" + ";".join(codes[i + 1:i + n])
                    i += n - 1
                elif 40 <= int(c) <= 47 or 100 <= int(c) <= 107: bg = c
                i += 1
        else:
            cells += [bg] * len(part)
    print(" ".join((cells + ["49"] * 80)[:80]))
'
}

# The form and the menu, drawn by testbank under TERM $1 in the pane.
shots() {
  pass_intro
  wait_for "ENTER QUESTIONS"
  sleep 0.3
  backgrounds >"$WORKDIR/$2.menu"
  send 1
  wait_for "DATA BASE NAME"
  sleep 0.3
  backgrounds >"$WORKDIR/$2.form"
}

start_testbank xterm-256color
shots xterm-256color direct
grep -q " 44 " "$WORKDIR/direct.form" || fail "the form shows no blue in tmux"
tm kill-server

# The same program under GNU screen, started by the pane's script in place
# of the program.
real_bin="$TESTBANK_BIN"
TESTBANK_BIN="$WORKDIR/in-screen.sh"
export SCREENDIR="$WORKDIR/screen-sockets"
mkdir -m 700 "$SCREENDIR"
printf 'startup_message off\nhardstatus off\nautodetach off\n' >"$WORKDIR/screenrc"
cat >"$TESTBANK_BIN" <<SCRIPT
#!/bin/sh
exec screen -c "$WORKDIR/screenrc" -S testbank-e2e "$real_bin"
SCRIPT
chmod +x "$TESTBANK_BIN"
start_testbank xterm-256color
shots screen screen
screen -S testbank-e2e -X quit 2>/dev/null || true

# Every cell through screen has the background it has in tmux. tmux keeps
# no colour for the cells it erased to the end of a row (they show as the
# default, 49, in its capture): through screen, where the program sends
# spaces, they must still have their own.
for shot in menu form; do
  python3 - "$WORKDIR/direct.$shot" "$WORKDIR/screen.$shot" <<'PY' || fail "under GNU screen the $shot's backgrounds differ from tmux's"
import sys
direct, screen = ([line.split() for line in open(f)] for f in sys.argv[1:3])
wrong = [(r + 1, c + 1, d, s) for r in range(25) for c in range(80)
         for d, s in [(direct[r][c], screen[r][c])] if s == "49" or (d != "49" and d != s)]
for r, c, d, s in wrong[:5]:
    print(f"row {r} column {c}: {s} under screen, {d} in tmux", file=sys.stderr)
if wrong:
    print(f"{len(wrong)} of 2000 cells", file=sys.stderr)
sys.exit(1 if wrong else 0)
PY
done
echo "ok"
