#!/usr/bin/env bash
# The window starts and closes without a word on standard output or standard error, in locales
# not in UTF-8 (the C locale of a bare system, say) as in one that is, and with a Wayland
# display named that is not there: on a real X server (Xvfb) under openbox, shown, then closed
# with its close button. Its link, clicked where no browser is set up, is as quiet.
#
#   quiet_start_test.sh path/to/drevalo path/to/drevalo-window-texts
# Exit status 0 on success, 77 when a tool is missing, 1 on the first failure.
set -uo pipefail
usage="usage: quiet_start_test.sh path/to/drevalo path/to/drevalo-window-texts"
app=${1:?$usage}
texts=${2:?$usage}

x_tools="openbox xdotool"
source "$(dirname "$0")/../../testing/x_display.sh"
source "$(dirname "$0")/../../ui/tests/window_design.sh"
x_start_server 1024x768x24
x_start_openbox
design_read "$texts"

ended() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)
    [[ -z $state || $state == Z ]]
}

# quiet NAME CLICKS ENV_ARGUMENTS...: the program started through env with ENV_ARGUMENTS, each
# control of CLICKS clicked at its middle (the design table's place), then its close button;
# it must end with status 0 and write nothing. A click on the link waits, when there is a
# handler, until the handler was asked.
quiet() {
    local name=$1 clicks=$2 pid X Y WIDTH HEIGHT SCREEN WINDOW control cx cy
    shift 2
    env "$@" "$app" >"$work/out" 2>"$work/err" &
    pid=$!
    pids+=("$pid")
    wid=
    until_true 10 find_window || fail "$name: the window did not appear"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    for control in $clicks iButton1; do
        read -r cx cy <<<"$(centre "$control")"
        xdotool mousemove $((X + cx)) $((Y + cy)) click 1
        if [[ $control == Label1 && -x $work/path/xdg-open ]]; then
            until_true 10 test -e "$work/asked" || fail "$name: the link did not ask the handler"
        fi
    done
    until_true 10 ended "$pid" || fail "$name: the close button did not end the program"
    wait "$pid" || fail "$name: exit status $? after the close button"
    [[ ! -s $work/err ]] || fail "$name: wrote to standard error:"$'\n'"$(cat "$work/err")"
    [[ ! -s $work/out ]] || fail "$name: wrote to standard output:"$'\n'"$(cat "$work/out")"
    echo "- $name: quiet"
}
# quiet_in NAME [VARIABLE=VALUE...]: the program with only these locale settings.
quiet_in() {
    local name=$1
    shift
    quiet "$name" "" -u LANGUAGE -u LC_ALL -u LC_CTYPE -u LC_NUMERIC -u LC_MESSAGES -u LANG "$@"
}
# quiet_link NAME: the program with only $work/path on PATH and no browser named, the link
# clicked, then the close button, which comes after the click's handling.
quiet_link() {
    quiet "$1" Label1 -u BROWSER -u DEFAULT_BROWSER -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION \
        -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID PATH="$work/path"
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
