#!/usr/bin/env bash
# Dragging the window's background with each button on a compositor that ends its move once the
# buttons are up (weston, testing/wayland_display.sh): the window goes where the pointer took it,
# with the right button as with the others. GNOME's mutter, which the other Wayland tests run
# on, moves it with the left and the middle button only (desktop/desktop.h says why).
#
#   wayland_drag_test.sh path/to/drevalo SOURCE_DIR
#
# Exit status 0 on success, 77 when a tool is missing, 1 on the first failed check.
set -uo pipefail

usage="usage: wayland_drag_test.sh path/to/drevalo SOURCE_DIR"
app=${1:?$usage}
source_dir=${2:?$usage}
x_deadline=$((SECONDS + 100))
wl_compositor=weston
source "$source_dir/testing/wayland_display.sh"

wl_start_compositor

env -u DISPLAY "$app" >"$work/app.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
shown() { wl_find_window && ((ww == 320 && wh == 240)); }
until_true 15 shown || fail "the window did not appear"
point() { xdotool mousemove $((wx + $1)) $((wy + $2)); }

for case in "3 60 30" "3 -40 50" "1 50 -30" "2 -60 -40"; do
    read -r button dx dy <<<"$case"
    echo "- button $button drags the window by $dx,$dy"
    from_x=$wx from_y=$wy
    wl_drag_background "$button" "$dx" "$dy"
    moved() { wl_find_window && ((wx == from_x + dx && wy == from_y + dy)); }
    until_true 5 moved || fail "the window is at $wx,$wy, not $((from_x + dx)),$((from_y + dy))"
done
# Once the move is over the pointer is the window's again: a click on close ends it.
point 305 15
sleep 0.2
xdotool click 1
until_true 5 app_ended || fail "the program still runs after the close button"
((app_rc == 0)) || fail "exit status $app_rc after the close button"
echo PASS
