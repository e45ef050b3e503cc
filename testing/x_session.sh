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

x_tools="xdotool setxkbmap"
[[ $wm == openbox ]] && x_tools+=" openbox xprop"
source "$(dirname "$0")/x_display.sh"
x_start_server 1024x768x24
export DREVALO_X_WM=$wm
setxkbmap us
[[ $wm == openbox ]] && x_start_openbox
xdotool mousemove 5 5

"$@"
