#!/usr/bin/env bash
# The window loads no image-format plugin: every picture it shows comes in a format Qt GUI reads
# by itself. Started on a real X server (Xvfb) with Qt's plugin log on, until its copy menu is
# open: by then the first frame is painted and the menu's host made. The log must name the
# platform plugin as loaded (so the log works) and no plugin from imageformats/.
#
#   image_plugins_test.sh path/to/drevalo path/to/drevalo-window-texts
# Exit status 0 on success, 77 when a tool is missing, 1 on failure.
set -uo pipefail
usage="usage: image_plugins_test.sh path/to/drevalo path/to/drevalo-window-texts"
app=${1:?$usage}
texts=${2:?$usage}

x_tools="xdotool"
source "$(dirname "$0")/../../testing/x_display.sh"
source "$(dirname "$0")/../../ui/tests/window_design.sh"
x_start_server 1024x768x24
design_read "$texts"

QT_DEBUG_PLUGINS=1 "$app" 2>"$work/plugins.log" &
app_pid=$!
pids+=("$app_pid")
until_true 30 find_window || fail "the window did not appear"

# A click on the copy button; the menu is a second visible window of the program.
eval "$(xdotool getwindowgeometry --shell "$wid")"
read -r cx cy <<<"$(centre iButton13)"
xdotool mousemove $((X + cx)) $((Y + cy)) click 1
menu_open() { (($(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l) >= 2)); }
until_true 30 menu_open || fail "the copy menu did not open"

grep -q 'platforms/libqxcb\.so" loaded library' "$work/plugins.log" ||
    fail "the plugin log does not show the platform plugin loaded"
if grep 'imageformats/.*loaded library' "$work/plugins.log"; then
    fail "the window loaded the image plugins above"
fi
echo "PASS: the window loads no image plugin"
