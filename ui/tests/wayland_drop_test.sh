#!/usr/bin/env bash
# Drops from another Wayland window (drag_source) with the window a client of GNOME's compositor
# (testing/wayland_display.sh), which gives a drag to one data device of a client only: the
# seam's (desktop/wayland_selection_reader.h). Text dragged onto the size field lands in it; the
# keypad takes none; a source that never sends its text holds the window about half a second
# and drops nothing, printing nothing; at Qt's scale factor 2 as at 1. On sway, whose wlroots
# gives a drag to every data device of a client, Qt's own among them, the text lands once and
# nothing is printed (desktop/wayland_drop_target.h: the seam leaves those drags to Qt).
#
#   wayland_drop_test.sh path/to/drevalo path/to/drevalo-window-texts path/to/drag_source
#                        SOURCE_DIR [mutter|sway]
#
# drevalo-window-texts tells where the controls are. Exit status 0 on success, 77 when a tool
# is missing, 1 on the first failed check.
set -uo pipefail

usage="usage: wayland_drop_test.sh path/to/drevalo path/to/drevalo-window-texts path/to/drag_source SOURCE_DIR [mutter|sway]"
app=${1:?$usage}
texts=${2:?$usage}
drag_source=${3:?$usage}
source_dir=${4:?$usage}
wl_compositor=${5:-mutter}
x_deadline=$((SECONDS + 110))
x_tools="wl-paste"
source "$source_dir/ui/tests/wayland_helpers.sh"
design_read "$texts"

wl_start_compositor

# start_app [SCALE]: the program at a Qt scale factor (QT_SCALE_FACTOR), 1 unless given; the
# points below are the window's own, multiplied by it (wl_scale).
start_app() {
    wl_scale=${1:-1}
    [[ -n ${app_pid:-} ]] && x_stop "$app_pid"
    env -u DISPLAY QT_SCALE_FACTOR="$wl_scale" "$app" >>"$work/app.log" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
    shown() { wl_find_window && ((ww == 320 * wl_scale && wh == 240 * wl_scale)); }
    until_true 15 shown || fail "the window did not appear at scale $wl_scale"
}
now_ms() { date +%s%3N; }
# Where drops and clicks go in the size field.
read -r size_x size_y <<<"$(spot 'Text1(0)' 36 10)"
# The window took a key: the NTFS value no longer shows what it showed before.
ntfs_moved() { field_differs 2 "$ntfs_before"; }

# drag_source_start [--hang] TEXT: a drag source, found where the screen is magenta; the
# compositor places it where it likes, but not over the size field.
drag_source_start() {
    [[ -n ${source_pid:-} ]] && x_stop "$source_pid"
    env -u DISPLAY "$drag_source" "$@" >"$work/drag.out" 2>"$work/drag.log" &
    source_pid=$!
    pids+=("$source_pid")
    until_true 15 magenta || fail "the drag source did not appear whole"
    # sway puts a floating window in the middle, over ours: it goes to the corner.
    if [[ $wl_compositor == sway ]]; then
        SWAYSOCK=$sway_ipc swaymsg '[app_id="drag_source"] move position 20 20' >/dev/null
        in_corner() { magenta && ((sx == 20 && sy == 20)); }
        until_true 5 in_corner || fail "the drag source did not go to the corner"
    fi
    local fx=$((wx + size_x * wl_scale)) fy=$((wy + size_y * wl_scale))
    ((fx < sx || fx >= sx + 100 || fy < sy || fy >= sy + 100)) ||
        fail "the compositor put the drag source over the size field"
}
magenta() {
    local box
    wl_shot "$work/magenta.png" &&
        box=$(convert "$work/magenta.png" -fill black +opaque "rgb(255,0,255)" -format '%@' info:- 2>/dev/null) &&
        [[ $box =~ ^100x100\+([0-9]+)\+([0-9]+)$ ]] || return 1
    sx=${BASH_REMATCH[1]} sy=${BASH_REMATCH[2]}
}
# drag_to X Y: from the drag source to a point of the window, in steps, as a hand moves: the
# compositor sends the drag's way to the window under it. The button stays down.
drag_to() {
    xdotool mousemove $((sx + 50)) $((sy + 50))
    sleep 0.2
    xdotool mousedown 1
    sleep 0.2
    local from_x=$((sx + 50)) from_y=$((sy + 50)) to_x=$((wx + $1 * wl_scale)) to_y=$((wy + $2 * wl_scale)) step
    for step in $(seq 1 20); do
        xdotool mousemove $((from_x + (to_x - from_x) * step / 20)) $((from_y + (to_y - from_y) * step / 20))
        sleep 0.03
    done
    sleep 0.3
}
drag_ended() { until_true 5 grep -q "drag ended" "$work/drag.out" || fail "the drag did not end"; }

# Qt 6.8 notes focus changes of its text input on stderr; of drops nothing may show.
printed_nothing() {
    if grep -qi 'dataoffer\|drag\|drop' "$work/app.log"; then
        fail "the program printed: $(grep -i 'dataoffer\|drag\|drop' "$work/app.log" | head -n 4)"
    fi
}
# drop_lands: text dragged onto the size field lands in it, once.
drop_lands() {
    drag_source_start 64
    drag_to "$size_x" "$size_y"
    xdotool mouseup 1
    drag_ended
    grep -q "drag ended 1" "$work/drag.out" || fail "the window took no drop: $(cat "$work/drag.out")"
    text=$(wl_copied_size)
    [[ $text == 64 ]] || fail "the size field holds '$text', not 64"
}

start_app
if [[ $wl_compositor == sway ]]; then
    echo "- sway: text dragged onto the size field lands in it once"
    drop_lands
    printed_nothing
    echo PASS
    exit 0
fi
echo "- a source that never sends its text: the window answers within about half a second"
drag_source_start --hang 7
drag_to "$size_x" "$size_y"
ntfs_before=$(field_shot 2) # empty
start=$(now_ms)
xdotool mouseup 1
click_at "$size_x" "$size_y"
xdotool type --delay 40 40
until_true 10 ntfs_moved || fail "the window took no key after the drop: the NTFS value is still empty"
answer_ms=$(($(now_ms) - start))
echo "  a key typed after the drop shown $answer_ms ms after it"
# Qt's own reader waits a second and says so on stderr (printed_nothing); xdotool and the
# screenshots polled here add their own part to the half second.
((answer_ms < 1800)) || fail "the window answered $answer_ms ms after the drop"
text=$(wl_copied_size)
[[ $text == 40 ]] || fail "the size field holds '$text', not 40"
printed_nothing

echo "- the keypad takes no drop; text dragged onto the size field lands in it"
click_at $(centre iButton14) # the clear button
drag_source_start 64
drag_to $(centre iButton5) # the keypad's 5
xdotool mouseup 1
drag_ended
grep -q "drag ended 0" "$work/drag.out" || fail "the keypad took the drop: $(cat "$work/drag.out")"
drop_lands

echo "- at Qt's scale factor 2 too"
start_app 2
drop_lands
printed_nothing
echo PASS
