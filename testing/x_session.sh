#!/usr/bin/env bash
# Runs a command on an X display of its own, as a person's desktop would give it input: a fresh
# Xvfb (a free display number through -displayfd, so parallel runs never collide), the openbox
# window manager unless --no-wm, and the server's default US keyboard layout.
#
#   x_session.sh [--no-wm] [--] command [args...]
#
# The command sees DISPLAY, QT_QPA_PLATFORM=xcb and DREVALO_X_WM (openbox or none). Exit status:
# the command's own; 77 (skip) when a tool is missing; 1 when the display did not come up.
set -uo pipefail

wm=openbox
while (($#)); do
    case $1 in
    --no-wm) wm=none; shift ;;
    --) shift; break ;;
    *) break ;;
    esac
done
(($#)) || { echo "usage: x_session.sh [--no-wm] [--] command [args...]"; exit 2; }

tools=(Xvfb xdotool setxkbmap)
[[ $wm == openbox ]] && tools+=(openbox xprop)
for tool in "${tools[@]}"; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/drevalo-x.XXXXXX")
pids=()
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null && wait "${pids[i]}" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# Servers started at the same moment can race for a number; the loser exits and is retried.
for attempt in 1 2 3; do
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 200); do
        [[ -s $work/display ]] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.05
    done
    [[ -s $work/display ]] && break
    wait "$xvfb" 2>/dev/null
    ((attempt < 3)) || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
done
pids+=("$xvfb")
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" DREVALO_X_WM=$wm
# No session bus: nothing reaches the desktop of whoever runs the tests.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_FONT_DPI
setxkbmap us

if [[ $wm == openbox ]]; then
    openbox >"$work/openbox.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.05
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
        { echo "FAIL: openbox did not start"; exit 1; }
fi
xdotool mousemove 5 5

"$@"
