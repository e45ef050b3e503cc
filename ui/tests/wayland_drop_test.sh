#!/usr/bin/env bash
# Text dragged from another Wayland window (drag_source) onto the size field lands in it, with
# the window a client of GNOME's compositor (testing/wayland_display.sh). The compositor gives a
# drag to one data device of a client only, so this fails if the program ever takes that place
# from Qt's.
#
#   wayland_drop_test.sh path/to/drevalo path/to/drag_source SOURCE_DIR
#
# Exit status 0 on success, 77 when a tool is missing, 1 on the first failed check.
set -uo pipefail

usage="usage: wayland_drop_test.sh path/to/drevalo path/to/drag_source SOURCE_DIR"
app=${1:?$usage}
drag_source=${2:?$usage}
source_dir=${3:?$usage}
x_deadline=$((SECONDS + 100))
x_tools="wl-paste"
source "$source_dir/testing/wayland_display.sh"

wl_start_compositor

env -u DISPLAY "$app" >"$work/app.log" 2>&1 &
pids+=($!)
shown() { wl_find_window && ((ww == 320 && wh == 240)); }
until_true 15 shown || fail "the window did not appear"
env -u DISPLAY "$drag_source" 64 >"$work/drag.out" 2>"$work/drag.log" &
pids+=($!)
# The drag source is where the screen is magenta; the compositor places it where it likes, but
# not over the size field.
magenta() {
    local box
    wl_shot "$work/magenta.png" &&
        box=$(convert "$work/magenta.png" -fill black +opaque "rgb(255,0,255)" -format '%@' info:- 2>/dev/null) &&
        [[ $box =~ ^100x100\+([0-9]+)\+([0-9]+)$ ]] || return 1
    sx=${BASH_REMATCH[1]} sy=${BASH_REMATCH[2]}
}
until_true 15 magenta || fail "the drag source did not appear whole"
((wx + 100 < sx || wx + 100 >= sx + 100 || wy + 69 < sy || wy + 69 >= sy + 100)) ||
    fail "the compositor put the drag source over the size field"
point() { xdotool mousemove $((wx + $1)) $((wy + $2)); }

echo "- text dragged onto the size field lands in it"
xdotool mousemove $((sx + 50)) $((sy + 50))
sleep 0.2
xdotool mousedown 1
sleep 0.2
# In steps, as a hand moves: the compositor sends the drag's way to the window under it.
from_x=$((sx + 50)) from_y=$((sy + 50)) to_x=$((wx + 100)) to_y=$((wy + 69))
for step in $(seq 1 20); do
    xdotool mousemove $((from_x + (to_x - from_x) * step / 20)) $((from_y + (to_y - from_y) * step / 20))
    sleep 0.03
done
sleep 0.3
xdotool mouseup 1
until_true 5 grep -q "drag ended" "$work/drag.out" || fail "the drag did not end"
grep -q "drag ended 1" "$work/drag.out" || fail "the window took no drop: $(cat "$work/drag.out")"
# The size through the copy menu's first item: the window takes the clipboard for it.
point 20 195 && sleep 0.2 && xdotool click 1 && sleep 0.4 && point 40 237 && sleep 0.2 && xdotool click 1
size_is_64() { [[ $(timeout 2 wl-paste --no-newline 2>/dev/null) == 64 ]]; }
until_true 5 size_is_64 || fail "the size field holds '$(timeout 2 wl-paste --no-newline)', not 64"
echo PASS
