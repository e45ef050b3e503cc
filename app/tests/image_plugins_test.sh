#!/usr/bin/env bash
# The window's start loads no image-format plugin: every picture it shows comes in a format
# Qt GUI reads by itself. Started on a real X server (Xvfb) with Qt's plugin log on, until the
# window is visible; the log must name the platform plugin as loaded (so the log works) and
# no plugin from imageformats/.
#
#   image_plugins_test.sh path/to/drevalo
# Exit status 0 on success, 77 when a tool is missing, 1 on failure.
set -uo pipefail
app=${1:?usage: image_plugins_test.sh path/to/drevalo}

x_tools="xdotool"
source "$(dirname "$0")/../../testing/x_display.sh"
x_start_server 1024x768x24

XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=xcb QT_DEBUG_PLUGINS=1 "$app" 2>"$work/log" &
pids+=($!)
until_true 30 find_window || { echo "FAIL: the window did not appear"; tail -n 20 "$work/log"; exit 1; }
sleep 0.5 # the first frame is painted and the copy menu's host made by now

grep -q 'platforms/libqxcb\.so" loaded library' "$work/log" ||
    { echo "FAIL: the plugin log does not show the platform plugin loaded"; exit 1; }
if grep 'imageformats/.*loaded library' "$work/log"; then
    echo "FAIL: the start loaded the image plugins above"
    exit 1
fi
echo "PASS: the start loads no image plugin"
