#!/usr/bin/env bash
# How the window ends on a real X server, beyond its close button's own test: another client
# destroying the window (xdotool windowclose) ends the program as a close does; a close with a
# clipboard manager that never answers ends it without Qt's five-second wait and its warning;
# one that answers still gets the copied value, which outlives the program, whichever way the
# program is closed: its close button, the window manager's close (openbox's Alt+F4, which sends
# WM_DELETE_WINDOW), SIGTERM, SIGHUP or SIGINT (after which it still dies of that signal); a
# signal ignored at its start stays ignored.
#
#   ending_test.sh path/to/drevalo path/to/clipboard_owner path/to/drevalo-window-texts
set -uo pipefail
usage="usage: ending_test.sh path/to/drevalo path/to/clipboard_owner path/to/drevalo-window-texts"
app=${1:?$usage}
owner=${2:?$usage}
texts=${3:?$usage}
x_tools="xclip"
x_screen=640x480x24
source "$(dirname "$0")/../../ui/tests/window_helpers.sh"
x_start_openbox
design_read "$texts"

at() { xdotool mousemove $((wx + $1)) $((wy + $2)); }
ended() { ! kill -0 "$app_pid" 2>/dev/null; }
menu_open() { (($(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l) >= 2)); }
# Whether the program has a handler for signal number $1 (its bit in SigCgt).
catches() {
    local mask
    mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$app_pid/status" 2>/dev/null)
    [[ -n $mask ]] && (((16#$mask >> ($1 - 1)) & 1))
}
clipboard_is() { [[ $(timeout 2 xclip -o -selection clipboard 2>/dev/null) == "$1" ]]; }

# Starts the window (with start_app's VAR=value words, if any) with the size 12 typed and copied
# through the copy menu's first item.
start_with_copy() {
    : >"$work/app.log"
    start_app "$@" "$app"
    read_geometry
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    xdotool type --delay 30 12
    at $(centre iButton13)
    xdotool click 1
    until_true 5 menu_open || fail "the copy menu did not open"
    at $(below iButton13 24 10) # the first item
    xdotool click 1
    until_true 5 clipboard_is 12 || fail "the copy menu did not put 12 on the clipboard"
}

# Waits for the program to end; its status must be $2 (0 unless told) and standard error empty.
expect_clean_end() {
    until_true 20 ended || fail "$1: the program still runs"
    wait "$app_pid"
    local status=$?
    ((status == ${2:-0})) || fail "$1: exit status $status, not ${2:-0}"
    [[ ! -s $work/app.log ]] || fail "$1: wrote on standard error: $(head -c 500 "$work/app.log")"
}

echo "- another client destroys the window"
start_app "$app"
xdotool windowclose "$wid"
expect_clean_end "windowclose"

echo "- close beside a clipboard manager that never answers"
"$owner" manager never >"$work/manager.out" 2>"$work/manager.log" &
manager_pid=$!
pids+=("$manager_pid")
until_true 5 grep -q "manager ready" "$work/manager.out" || fail "the manager did not start"
start_with_copy
at $(centre iButton1)
xdotool click 1 # the close button
expect_clean_end "close beside a hung manager"
grep -q "asked to save" "$work/manager.out" || fail "the manager was never asked to save"
x_stop "$manager_pid"

# Each way of closing, the command that closes the window, the exit status the shell sees (a
# signal still ends the program as that signal, 128 + its number, after the hand-over) and words
# for env before the program: a background job of a script starts with SIGINT ignored, which
# the program keeps.
closes=(
    "close button|at \$(centre iButton1); xdotool click 1|0|"
    "window manager's close|xdotool key alt+F4|0|"
    "SIGTERM|kill -TERM \$app_pid|143|"
    "SIGHUP|kill -HUP \$app_pid|129|"
    "SIGINT|kill -INT \$app_pid|130|--default-signal=INT"
)
for row in "${closes[@]}"; do
    IFS='|' read -r way close status env_words <<<"$row"
    echo "- $way beside a clipboard manager that saves"
    "$owner" manager saves >"$work/manager.out" 2>"$work/manager.log" &
    manager_pid=$!
    pids+=("$manager_pid")
    until_true 5 grep -q "manager ready" "$work/manager.out" || fail "the manager did not start"
    start_with_copy $env_words
    eval "$close"
    expect_clean_end "$way beside a saving manager" "$status"
    grep -qx "saved 12" "$work/manager.out" ||
        fail "$way: the manager did not save 12: $(cat "$work/manager.out")"
    clipboard_is 12 || fail "$way: the clipboard lost 12 with the program"
    x_stop "$manager_pid"
done

# A signal ignored at the start stays ignored: sent before SIGTERM, once the program handles
# SIGTERM, it must not be the one the program ends by.
for row in "SIGINT|2|" "SIGHUP|1|--ignore-signal=HUP"; do
    IFS='|' read -r signal number env_words <<<"$row"
    echo "- $signal ignored at the start, then SIGTERM"
    : >"$work/app.log"
    start_app $env_words "$app"
    until_true 5 catches 15 || fail "the program does not handle SIGTERM"
    ! catches "$number" || fail "the program handles $signal, ignored at its start"
    kill -"${signal#SIG}" "$app_pid"
    kill -TERM "$app_pid"
    expect_clean_end "$signal ignored, then SIGTERM" 143
done
echo PASS
