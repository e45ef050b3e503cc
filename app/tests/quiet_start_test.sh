#!/usr/bin/env bash
# The window starts and closes without a word on standard output or standard error, in locales
# not in UTF-8 (the C locale of a bare system, say) as in one that is, and with a Wayland
# display named that is not there: on a real X server (Xvfb) under openbox, shown, then closed
# with its close button. Its link, clicked where no browser is set up, is as quiet.
#
#   quiet_start_test.sh path/to/drevalo
# Exit status 0 on success, 77 when a tool is missing, 1 on the first failure.
set -uo pipefail
app=${1:?usage: quiet_start_test.sh path/to/drevalo}

x_tools="openbox xdotool"
source "$(dirname "$0")/../../testing/x_display.sh"
x_start_server 1024x768x24
x_start_openbox

ended() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)
    [[ -z $state || $state == Z ]]
}

# quiet_in NAME [VARIABLE=VALUE...]: the program with only these locale settings.
quiet_in() {
    local name=$1 pid X Y WIDTH HEIGHT SCREEN WINDOW
    shift
    env -u LANGUAGE -u LC_ALL -u LC_CTYPE -u LC_NUMERIC -u LC_MESSAGES -u LANG "$@" "$app" \
        >"$work/out" 2>"$work/err" &
    pid=$!
    pids+=("$pid")
    wid=
    until_true 10 find_window || fail "$name: the window did not appear"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    xdotool mousemove $((X + 305)) $((Y + 15)) click 1
    until_true 10 ended "$pid" || fail "$name: the close button did not end the program"
    wait "$pid" || fail "$name: exit status $? after the close button"
    [[ ! -s $work/err ]] || fail "$name: wrote to standard error:"$'\n'"$(cat "$work/err")"
    [[ ! -s $work/out ]] || fail "$name: wrote to standard output:"$'\n'"$(cat "$work/out")"
    echo "- $name: quiet"
}

# quiet_link NAME: the program with only $work/path on PATH and no browser named, the link
# clicked (Label1, 58,8 into it), then the close button, which comes after the click's handling.
quiet_link() {
    local name=$1 pid X Y WIDTH HEIGHT SCREEN WINDOW
    env -u BROWSER -u DEFAULT_BROWSER -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION \
        -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID PATH="$work/path" "$app" \
        >"$work/out" 2>"$work/err" &
    pid=$!
    pids+=("$pid")
    wid=
    until_true 10 find_window || fail "$name: the window did not appear"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    xdotool mousemove $((X + 250)) $((Y + 228)) click 1
    if [[ -x $work/path/xdg-open ]]; then
        until_true 10 test -e "$work/asked" || fail "$name: the link did not ask the handler"
    fi
    xdotool mousemove $((X + 305)) $((Y + 15)) click 1
    until_true 10 ended "$pid" || fail "$name: the close button did not end the program"
    wait "$pid" || fail "$name: exit status $? after the close button"
    [[ ! -s $work/err ]] || fail "$name: wrote to standard error:"$'\n'"$(cat "$work/err")"
    [[ ! -s $work/out ]] || fail "$name: wrote to standard output:"$'\n'"$(cat "$work/out")"
    echo "- $name: quiet"
}

quiet_in "LC_ALL=C" LC_ALL=C
quiet_in "LANG=POSIX" LANG=POSIX
quiet_in "no locale set"
quiet_in "LANG=C with LC_ALL=C.UTF-8" LANG=C LC_ALL=C.UTF-8
# A Wayland session's variable left behind where only X runs, and no platform named.
quiet_in "a stale WAYLAND_DISPLAY" -u QT_QPA_PLATFORM LANG=C.UTF-8 WAYLAND_DISPLAY=wayland-gone
mkdir -p "$work/path"
quiet_link "the link, no handler for addresses"
printf '#!/bin/sh\n: >%q\nexit 3\n' "$work/asked" >"$work/path/xdg-open"
chmod +x "$work/path/xdg-open"
quiet_link "the link, a handler that fails"
echo PASS
