# Shared by the end-to-end tests: the real binary in a private tmux server,
# in a window of 80 x 25, in a temporary working directory.
#   source lib/tmux.bash "$1"   (the testbank binary)
set -euo pipefail

command -v tmux >/dev/null || { echo "FAIL: tmux is needed for the end-to-end tests" >&2; exit 1; }
TESTBANK_BIN="$(realpath "$1")"
TMUX_SOCKET="testbank-$$"
WORKDIR="$(mktemp -d)"

cleanup() {
  tmux -L "$TMUX_SOCKET" kill-server 2>/dev/null || true
  rm -rf "$WORKDIR"
}
trap cleanup EXIT

tm() { tmux -L "$TMUX_SOCKET" "$@"; }

fail() {
  echo "FAIL: $*" >&2
  echo "--- the window shows:" >&2
  tm capture-pane -p -t testbank >&2 || true
  exit 1
}

# start_testbank [TERM]: runs testbank in the pane; when it ends the pane
# shows whether the terminal's modes are as they were ("TTY:same") and
# "STATUS:<exit status>", below whatever the program left on the screen.
# E2E_SHELL_SETUP, when set, is a shell line run first (a ulimit, say).
start_testbank() {
  local term="${1:-xterm-256color}"
  cat >"$WORKDIR/run.sh" <<SCRIPT
#!/bin/sh
ulimit -c 0
# Keys still on their way when the program ends must not end this script
# (the program itself gets the default actions back).
trap : INT QUIT TSTP
${E2E_SHELL_SETUP:-}
printf 'SHELL BEFORE TESTBANK\n'
before="\$(stty -g)"
echo "\$before" >"$WORKDIR/stty.before"
"$TESTBANK_BIN"
status=\$?
after="\$(stty -g)"
stty -echo -isig  # keys that come later are not echoed into the lines below
[ "\$after" = "\$before" ] && echo "TTY:same" || echo "TTY:changed"
echo "STATUS:\$status"
while :; do sleep 600; done
SCRIPT
  chmod +x "$WORKDIR/run.sh"
  # A new tmux server can lose the race with its own start ("server exited
  # unexpectedly") on a loaded machine: that start is tried again.
  local try
  for try in 1 2 3; do
    tm -u -f /dev/null new-session -d -s testbank -x 80 -y 25 -c "$WORKDIR" \
      "env TERM=$term $WORKDIR/run.sh" && return 0
    tm kill-server 2>/dev/null || true
    sleep 0.2
  done
  fail "tmux did not start"
}

screen_text() { tm capture-pane -p -t testbank; }
screen_with_colours() { tm capture-pane -p -e -t testbank; }
alternate_screen_on() { [ "$(tm display -p -t testbank '#{alternate_on}')" = 1 ]; }

# wait_for TEXT [SECONDS]: polls the window until it shows TEXT.
wait_for() {
  local text="$1" tries=$(( ${2:-10} * 10 ))
  for ((i = 0; i < tries; i++)); do
    screen_text | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  fail "the window never showed '$text'"
}

# wait_for_exit STATUS: the program ended with that exit status and gave the
# terminal back: its modes as they were, the alternate screen left.
wait_for_exit() {
  wait_for "STATUS:" 10
  screen_text | grep -qx "STATUS:$1" || fail "the program did not end with status $1"
  screen_text | grep -qx "TTY:same" || fail "the terminal's modes were not restored"
  alternate_screen_on && fail "the alternate screen is still on after the end"
  return 0
}

# The pid of the running program (the pane runs it under a small script).
testbank_pid() { pgrep -P "$(tm display -p -t testbank '#{pane_pid}')" -x testbank; }

send() { tm send-keys -t testbank "$@"; }

# The intro ends on a wait for any key; the key may come early (it waits in
# the terminal's queue), so sending it once the intro shows is enough.
pass_intro() {
  wait_for "PRESS ANY KEY"
  send x
}
