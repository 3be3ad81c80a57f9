#!/usr/bin/env bash
# The menu's colours reach the terminal as SGR (bright colours as 90-97, or
# as bold on an 8-colour terminal) and the box drawing arrives as glyphs.
source "$(dirname "$0")/lib/tmux.bash" "$1"

line_with() { screen_with_colours | grep -F -- "$1" || fail "no line with '$1'"; }

start_testbank xterm-256color
pass_intro
wait_for "ENTER QUESTIONS"
screen_text | grep -qF "╔════" || fail "no box-drawing glyphs"
# capture-pane -e gives each change of colour once, where it happens.
[[ "$(line_with "ENTER QUESTIONS")" == *$'\e[93mENTER QUESTIONS'* ]] || fail "the menu choice is not yellow (93)"
[[ "$(line_with "╔")" == *$'\e[96m╔'* ]] || fail "the menu box is not light cyan (96)"
[[ "$(screen_with_colours)" == *$'\e[44m'* ]] || fail "the menu has no blue background (44)"
send 3
wait_for_exit 0

tm kill-server
start_testbank linux
pass_intro
wait_for "ENTER QUESTIONS"
[[ "$(line_with "ENTER QUESTIONS")" == *$'\e[33mENTER QUESTIONS'* ]] ||
  fail "on an 8-colour terminal yellow is not brown (33)"
[[ "$(screen_with_colours)" == *$'\e[1m'* ]] || fail "on an 8-colour terminal nothing is bold"
! screen_with_colours | grep -q $'\e\\[9[0-7]m' || fail "an 8-colour terminal got a bright colour code"
send 3
wait_for_exit 0
echo "ok"
