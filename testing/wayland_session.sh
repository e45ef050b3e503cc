#!/usr/bin/env bash
# Runs a command as a Wayland client of GNOME's compositor as a person's desktop would give it
# input: mutter nested on a private Xvfb (testing/wayland_display.sh), its keys and pointer
# coming from xdotool on that X server. mutter follows the server's keyboard layout (US at the
# start, then what setxkbmap sets there) and hands it to its clients.
#
#   wayland_session.sh command [args...]
#
# The command sees WAYLAND_DISPLAY, QT_QPA_PLATFORM=wayland and DREVALO_X_DISPLAY, the X server
# behind the compositor, for xdotool and setxkbmap; no DISPLAY. Exit status: the command's own;
# 77 (skip) when a tool is missing; 1 when the compositor did not come up.
set -uo pipefail

(($#)) || { echo "usage: wayland_session.sh command [args...]"; exit 2; }

x_tools="setxkbmap"
source "$(dirname "$0")/wayland_display.sh"
wl_start_compositor

env -u DISPLAY DREVALO_X_DISPLAY="$DISPLAY" "$@"
