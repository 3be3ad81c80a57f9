#!/usr/bin/env bash
# Intro, any key, the main menu; a wrong key keeps the menu; 3 ends the
# program with status 0 and gives the shell its screen back.
source "$(dirname "$0")/lib/tmux.bash" "$1"

start_testbank
pass_intro
wait_for "ENTER QUESTIONS"
screen_text | grep -qF "RETRIEVE QUESTIONS" || fail "no RETRIEVE QUESTIONS on the menu"
screen_text | grep -qF "QUIT" || fail "no QUIT on the menu"
alternate_screen_on || fail "the program does not draw on the alternate screen"

send 7
sleep 0.5  # the refusal beeps, then the menu is shown again
screen_text | grep -qF "ENTER QUESTIONS" || fail "a wrong key left the menu"
screen_text | grep -qF "STATUS:" && fail "a wrong key ended the program"

send 3
wait_for_exit 0
screen_text | grep -qF "SHELL BEFORE TESTBANK" || fail "the shell's screen is not back"
screen_text | grep -qF "ENTER QUESTIONS" && fail "the menu is left on the shell's screen"
echo "ok"
