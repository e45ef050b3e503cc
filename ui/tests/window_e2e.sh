#!/usr/bin/env bash
# End-to-end run of the window on a real X server (Xvfb) under openbox, driven with xdotool as a
# person would: type a size, copy through the menu, hover, drag, minimize and restore, close.
#
#   window_e2e.sh path/to/drevalo path/to/drevalo-window-texts [screenshot.png]
#
# drevalo-window-texts tells where the controls are and the FAT32 limit. With a third argument
# (or DREVALO_SCREENSHOT set) the run also saves a picture of the window with a size typed in,
# for the README. Exit status 0 on success, 77 when a tool is missing, 1 on the first failed
# check.
set -uo pipefail

usage="usage: window_e2e.sh path/to/drevalo path/to/drevalo-window-texts [screenshot.png]"
app=${1:?$usage}
texts=${2:?$usage}
screenshot=${3:-${DREVALO_SCREENSHOT:-}}
deadline=$((SECONDS + 55))

x_screen=1024x768x24 x_tools="openbox xclip xprop" x_deadline=$deadline
source "$(dirname "$0")/window_helpers.sh"
design_read "$texts"
step() { echo "- $*"; }

# ---- A window manager, and a handler for addresses -------------------------------------------

x_start_openbox
xdotool mousemove 5 5
fake_opener "$work/opened"

# ---- Helpers ---------------------------------------------------------------------------------

# Starts the program (VAR=value words first) and waits until it is mapped and where it is.
start_mapped() {
    start_app "$@" "$app"
    wait_mapped
    read_geometry
}
# Whether at least N pixels of a window-relative rectangle, as the screen shows it, pass an awk
# test on r, g, b: pixels_at_least X Y W H TEST N.
pixels_at_least() {
    import -window root "$work/screen.miff" 2>/dev/null &&
        (($(count_pixels "$work/screen.miff" $((wx + $1)) $((wy + $2)) "$3" "$4" "$5") >= $6))
}
click_at() { xdotool mousemove $((wx + $1)) $((wy + $2)) click 1; }
clipboard_is() { [[ $(xclip -o -selection clipboard 2>/dev/null) == "$1" ]]; }

red='r > 180 && g < 80 && b < 80'
menu_face='r > 200 && g > 200 && b > 200'
# Above the FAT32 limit, and the FAT32 value the calculator gives that size.
above=$size_above_limit
read -r above_fat32 _ <<<"$(results_of "$above")"
# The copy menu opens at the copy button's bottom-left corner; its face shows just inside.
menu_corner=$(below iButton13 0 0)
menu_open() { pixels_at_least $(below iButton13 2 2) 40 10 "$menu_face" 200; }

# ---- The run ---------------------------------------------------------------------------------

step "start: borderless 320x240, centred"
start_mapped
[[ ${ww}x$wh == 320x240 ]] || fail "window is ${ww}x$wh"
((wx == (1024 - 320) / 2 && wy == (768 - 240) / 2)) || fail "window at $wx,$wy, not centred"

step "type $above, above the FAT32 limit of $fat32_limit GB: the FAT32 value turns red"
xdotool type --delay 40 "$above"
until_true 5 pixels_at_least $(field_rect 1) "$red" 20 || fail "no red FAT32 value after typing $above"
if [[ -n $screenshot ]]; then
    # Stripped of ImageMagick's time stamps, so an unchanged window gives an unchanged file.
    import -window "$wid" "$work/window.png" && convert "$work/window.png" -strip "$screenshot" ||
        fail "could not save the screenshot"
    echo "  screenshot saved to $screenshot"
fi

step "copy menu under the copy button; the arrow keys choose the FAT32 value"
echo -n before | xclip -selection clipboard
click_at $(spot iButton13 44 8)
until_true 5 menu_open || fail "the copy menu did not open at ${menu_corner/ /,}"
xdotool key Down Down Return
until_true 5 clipboard_is "$above_fat32" || fail "clipboard holds '$(xclip -o -selection clipboard)', not $above_fat32"

step "a click on the first item copies the size"
click_at $(spot iButton13 4 3)
until_true 5 menu_open || fail "the copy menu did not open again"
click_at $(below iButton13 24 10)
until_true 5 clipboard_is "$above" || fail "clipboard holds '$(xclip -o -selection clipboard)', not $above"

step "hovering the close button turns it red"
read -r close_x close_y <<<"$(centre iButton1)"
xdotool mousemove $((wx + close_x)) $((wy + close_y))
sleep 0.1
xdotool mousemove $((wx + close_x + 1)) $((wy + close_y + 1))
until_true 5 pixels_at_least $(inset iButton1 1) "$red" 300 || fail "the close button did not turn red"

step "dragging the background moves the window"
read -r grip_x grip_y <<<"$background_spot"
from_x=$wx from_y=$wy to_x=$((wx + grip_x + 100)) to_y=$((wy + grip_y + 80))
xdotool mousemove $((wx + grip_x)) $((wy + grip_y)) mousedown 1
# A moment, as a person's hand takes: a move begun at the press (Windows', asked for by the
# window there) starts from where the pointer is once its loop runs.
sleep 0.2
for i in 1 2 3 4 5; do
    xdotool mousemove $((from_x + grip_x + 20 * i)) $((from_y + grip_y + 16 * i))
done
moved() { read_geometry; ((wx == from_x + 100 && wy == from_y + 80)); }
# The window follows the held pointer. The window manager moves it by the motion made once it
# has the pointer, so the pointer is nudged until the window is there.
nudged_there() {
    moved && return 0
    xdotool mousemove $((to_x + 1)) "$to_y" mousemove "$to_x" "$to_y"
    return 1
}
until_true 5 nudged_there || fail "window at $wx,$wy, held after a drag of 100,80 from $from_x,$from_y"
xdotool mouseup 1
until_true 5 moved || fail "window at $wx,$wy after a drag of 100,80 from $from_x,$from_y"

step "the menu follows the window; Escape dismisses it and changes nothing"
click_at $(spot iButton13 19 18)
until_true 5 menu_open || fail "the copy menu did not open at the moved window"
xdotool key Escape
menu_closed() { ! menu_open; }
until_true 5 menu_closed || fail "Escape did not close the menu"
clipboard_is "$above" || fail "dismissing the menu changed the clipboard"

step "minimize, then restore from the window manager: under the resting pointer, minimize hovers"
# The minimize button's look, normal and hovered; then the pointer rests on it from the click
# through the restore.
read -r min_x min_y min_w min_h <<<"$(button_rect 2)"
min_shot() { import -window root -crop "${min_w}x${min_h}+$((wx + min_x))+$((wy + min_y))" -depth 8 rgb:- 2>/dev/null | md5sum; }
xdotool mousemove 5 5
sleep 0.3
min_normal=$(min_shot)
read -r min_cx min_cy <<<"$(centre iButton2)"
xdotool mousemove $((wx + min_cx - 1)) $((wy + min_cy)) mousemove $((wx + min_cx)) $((wy + min_cy))
min_hovered() { [[ $(min_shot) != "$min_normal" ]]; }
until_true 5 min_hovered || fail "the minimize button shows no hover look"
min_hover=$(min_shot)
xdotool click 1
until_true 5 sh -c "xprop -id $wid WM_STATE | grep -q Iconic" || fail "the window was not minimized"
xdotool windowactivate "$wid" 2>/dev/null
until_true 5 sh -c "xprop -id $wid WM_STATE | grep -q Normal" || fail "the window was not restored"
read_geometry
until_true 5 pixels_at_least $(field_rect 1) "$red" 20 || fail "the FAT32 value lost its colour"
min_hover_again() { [[ $(min_shot) == "$min_hover" ]]; }
until_true 5 min_hover_again || fail "restored under the resting pointer, minimize does not show its hover look"

step "the link's tooltip, from its lowest row, overlaps the window as on Wayland"
# Qt would put it below the pointer, beyond the window; GNOME refuses that on Wayland, and the
# window keeps it on itself everywhere. The box is what changed on the screen since the pointer
# came to rest by the link, which paints nothing of its own: the tooltip, whatever its colours
# (Qt's ToolTipBase on Linux, the system's under Wine). The fields, where a caret blinks, are
# left out.
read -r lx ly lw lh <<<"$(place_of Label1)"
fields_out=()
for field in 0 1 2; do
    read -r fx fy fw fh <<<"$(field_rect "$field")"
    fields_out+=(-draw "rectangle $((wx + fx)),$((wy + fy)) $((wx + fx + fw)),$((wy + fy + fh))")
done
# The background just above the link: no control's look changes there.
xdotool mousemove $((wx + lx + 30)) $((wy + ly - 4))
sleep 0.5
import -window root png:- 2>/dev/null | convert - -fill black "${fields_out[@]}" "$work/before-tooltip.png"
tooltip_box() {
    local box
    box=$(import -window root png:- 2>/dev/null |
        convert - -fill black "${fields_out[@]}" "$work/before-tooltip.png" \
            -compose difference -composite -threshold 0 -format '%@' info:- 2>/dev/null)
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    tw=${BASH_REMATCH[1]} th=${BASH_REMATCH[2]} tx=${BASH_REMATCH[3]} ty=${BASH_REMATCH[4]}
    ((tw > 10 && th > 10))
}
xdotool mousemove $((wx + lx + 29)) $((wy + ly + lh - 1)) mousemove $((wx + lx + 30)) $((wy + ly + lh - 1))
until_true 5 tooltip_box || fail "no tooltip for the link at its lowest row"
((ty - 1 < wy + wh && ty + th + 1 > wy)) ||
    fail "the link's tooltip at ${tw}x$th+$tx+$ty lies apart from the window at $wx,$wy"
# Gone before the click below, which it could cover.
xdotool mousemove 5 5
tooltip_gone() { ! tooltip_box; }
until_true 5 tooltip_gone || fail "the link's tooltip stays with the pointer away"

step "the link opens its address with the desktop's handler, as a single argument"
click_at $(spot Label1 58 8)
until_true 5 test -s "$work/opened" || fail "a click on the link opened nothing"
mapfile -t opened <"$work/opened"
[[ ${opened[0]} == 1 && ${opened[1]} == *://* ]] || fail "the handler got: ${opened[*]}"
if [[ -n ${DREVALO_LINK_ADDRESS:-} && ${opened[1]} != "$DREVALO_LINK_ADDRESS" ]]; then
    fail "the link opened '${opened[1]}', not '$DREVALO_LINK_ADDRESS'"
fi

step "the close button ends the program"
click_at $(centre iButton1)
until_true 5 app_ended || fail "the program still runs after the close button"
((app_rc == 0)) || fail "exit status $app_rc after the close button"

step "Alt+F4 ends it too"
start_mapped
xdotool windowactivate --sync "$wid" 2>/dev/null
xdotool key alt+F4
until_true 5 app_ended || fail "the program still runs after Alt+F4"
((app_rc == 0)) || fail "exit status $app_rc after Alt+F4"

step "at twice the scale everything doubles: window, fields, menu place"
start_mapped QT_SCALE_FACTOR=2
[[ ${ww}x$wh == 640x480 ]] || fail "window is ${ww}x$wh at scale 2"
xdotool type --delay 40 "$above"
until_true 5 pixels_at_least $(scaled $(field_rect 1) 2) "$red" 80 || fail "no red FAT32 value at scale 2"
click_at $(scaled $(spot iButton13 44 8) 2)
menu_corner=$(scaled $menu_corner 2)
until_true 5 pixels_at_least $(scaled $(below iButton13 2 2) 40 10 2) "$menu_face" 800 ||
    fail "the copy menu did not open at ${menu_corner/ /,} at scale 2"
xdotool key Escape
click_at $(scaled $(centre iButton1) 2)
until_true 5 app_ended || fail "the program still runs after the close button at scale 2"

echo "PASS"
