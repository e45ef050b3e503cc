#!/usr/bin/env bash
# How the window ends on a real X server, beyond its close button's own test: another client
# destroying the window (xdotool windowclose) ends the program as a close does; a close with a
# clipboard manager that never answers ends it without Qt's five-second wait and its warning;
# one that answers still gets the copied value, which outlives the program.
#
#   ending_test.sh path/to/drevalo path/to/clipboard_owner
set -uo pipefail
app=${1:?usage: ending_test.sh path/to/drevalo path/to/clipboard_owner}
owner=${2:?}
x_tools="xclip"
x_screen=640x480x24
source "$(dirname "$0")/../../ui/tests/window_helpers.sh"

at() { xdotool mousemove $((wx + $1)) $((wy + $2)); }
ended() { ! kill -0 "$app_pid" 2>/dev/null; }
menu_open() { (($(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l) >= 2)); }
clipboard_is() { [[ $(timeout 2 xclip -o -selection clipboard 2>/dev/null) == "$1" ]]; }

# Starts the window with the size 12 typed and copied through the copy menu's first item.
start_with_copy() {
    : >"$work/app.log"
    start_app "$app"
    read_geometry
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    xdotool type --delay 30 12
    at 60 200
    xdotool click 1
    until_true 5 menu_open || fail "the copy menu did not open"
    at 40 237
    xdotool click 1
    until_true 5 clipboard_is 12 || fail "the copy menu did not put 12 on the clipboard"
}

# Waits for the program to end; its status must be 0 and standard error empty.
expect_clean_end() {
    until_true 20 ended || fail "$1: the program still runs"
    wait "$app_pid"
    local status=$?
    ((status == 0)) || fail "$1: exit status $status"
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
at 305 15
xdotool click 1 # the close button
expect_clean_end "close beside a hung manager"
grep -q "asked to save" "$work/manager.out" || fail "the manager was never asked to save"
x_stop "$manager_pid"

echo "- close beside a clipboard manager that saves"
"$owner" manager saves >"$work/manager.out" 2>"$work/manager.log" &
pids+=($!)
until_true 5 grep -q "manager ready" "$work/manager.out" || fail "the manager did not start"
start_with_copy
at 305 15
xdotool click 1
expect_clean_end "close beside a saving manager"
grep -qx "saved 12" "$work/manager.out" || fail "the manager did not save 12: $(cat "$work/manager.out")"
clipboard_is 12 || fail "the clipboard lost 12 with the program"
echo PASS
