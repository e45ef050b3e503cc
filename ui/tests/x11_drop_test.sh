#!/usr/bin/env bash
# Drops from another program (drag_source, through X's drag protocol) onto the window on a real
# X server under openbox. A source that offers text and never sends it holds the window about
# half a second, not Qt's five seconds for each of the two text types it asks, and drops
# nothing; text dragged onto the size field lands in it; the keypad takes none.
#
#   x11_drop_test.sh path/to/drevalo path/to/drevalo-window-texts path/to/drag_source
#
# drevalo-window-texts tells where the controls are.
set -uo pipefail
usage="usage: x11_drop_test.sh path/to/drevalo path/to/drevalo-window-texts path/to/drag_source"
app=${1:?$usage}
texts=${2:?$usage}
drag_source=${3:?$usage}
x_tools="openbox xprop xclip"
x_screen=800x600x24 # small, so that each look at the screen is quick
source "$(dirname "$0")/window_helpers.sh"
design_read "$texts"

x_start_openbox

click_at() {
    at "$1" "$2"
    xdotool click 1
}
read -r size_x size_y <<<"$(spot 'Text1(0)' 36 10)"
ntfs_moved() { field_differs 2 "$ntfs_before"; }

# drag_source_start [--hang] TEXT: the source, a magenta square, put in the screen's top left
# corner, away from the window in the middle.
drag_source_start() {
    [[ -n ${source_pid:-} ]] && x_stop "$source_pid"
    : >"$work/drag.out"
    "$drag_source" "$@" >"$work/drag.out" 2>"$work/drag.log" &
    source_pid=$!
    pids+=("$source_pid")
    local source_wid
    until_true 10 sh -c "xdotool search --onlyvisible --pid $source_pid >/dev/null 2>&1" ||
        fail "the drag source did not appear"
    source_wid=$(xdotool search --onlyvisible --pid "$source_pid" | head -n1)
    xdotool windowmove --sync "$source_wid" 0 0
    read -r sx sy < <(xwininfo -id "$source_wid" |
        awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
    ((wx > sx + 100 || wy > sy + 100)) || fail "the drag source is over the window"
}
# drag_to X Y: from the drag source to a point of the window, in steps, as a hand moves. The
# button stays down.
drag_to() {
    xdotool mousemove $((sx + 50)) $((sy + 50))
    sleep 0.2
    xdotool mousedown 1
    sleep 0.2
    local from_x=$((sx + 50)) from_y=$((sy + 50)) to_x=$((wx + $1)) to_y=$((wy + $2)) step
    for step in $(seq 1 20); do
        xdotool mousemove $((from_x + (to_x - from_x) * step / 20)) $((from_y + (to_y - from_y) * step / 20))
        sleep 0.03
    done
    sleep 0.3
}
drag_ended() { until_true 10 grep -q "drag ended" "$work/drag.out" || fail "the drag did not end"; }

start_app "$app"
wait_mapped
read_geometry
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
until_true 5 field_blank 2 || fail "the window shows no empty NTFS field"

echo "- a source that never sends its text: the window answers within about half a second"
drag_source_start --hang 7
drag_to "$size_x" "$size_y"
ntfs_before=$(field_shot 2) # empty
start=$(now_ms)
xdotool mouseup 1
click_at "$size_x" "$size_y"
xdotool type --delay 40 40
until_true 20 ntfs_moved || fail "the window took no key after the drop: the NTFS value is still empty"
answer_ms=$(($(now_ms) - start))
echo "  a key typed after the drop shown $answer_ms ms after it"
# xdotool and the screenshots polled here add their own part to the half second.
((answer_ms < 1800)) || fail "the window answered $answer_ms ms after the drop"
text=$(size_text)
[[ $text == 40 ]] || fail "the size field holds '$text', not 40"
if grep -qi 'drag\|drop\|clipboard\|timed out' "$work/app.log"; then
    fail "the program printed: $(head -n 4 "$work/app.log")"
fi

echo "- the keypad takes no drop; text dragged onto the size field lands in it, once"
click_at $(centre iButton14) # the clear button
drag_source_start 64
drag_to $(centre iButton5) # the keypad's 5
xdotool mouseup 1
drag_ended
grep -q "drag ended 0" "$work/drag.out" || fail "the keypad took the drop: $(cat "$work/drag.out")"
drag_source_start 64
drag_to "$size_x" "$size_y"
xdotool mouseup 1
drag_ended
grep -q "drag ended 1" "$work/drag.out" || fail "the window took no drop: $(cat "$work/drag.out")"
text=$(size_text)
[[ $text == 64 ]] || fail "the size field holds '$text', not 64"
echo PASS
