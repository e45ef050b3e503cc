#!/usr/bin/env bash
# The window as a Wayland client of GNOME's compositor (mutter, testing/wayland_display.sh),
# driven with real pointer and keys as a person would, in one locale: shown whole and borderless,
# painted as on X11, typing, the keypad, the copy menu's place and what it copies, the primary
# selection, drags by the background with each button and the clicks and hover right after,
# the link's pointer shape, what it opens and the activation token it hands on, minimize and
# close.
#
#   wayland_e2e.sh path/to/drevalo path/to/drevalo-window-texts SOURCE_DIR LOCALE
#                  path/to/wayland_clipboard_owner
#
# drevalo-window-texts tells where the controls are and the FAT32 limit. Exit status 0 on
# success, 77 when a tool is missing, 1 on the first failed check.
set -uo pipefail

usage="usage: wayland_e2e.sh path/to/drevalo path/to/drevalo-window-texts SOURCE_DIR LOCALE path/to/wayland_clipboard_owner"
app=${1:?$usage}
texts=${2:?$usage}
source_dir=${3:?$usage}
locale=${4:?$usage}
owner_program=${5:?$usage}
deadline=$((SECONDS + 100))

x_tools="wl-paste compare"
x_deadline=$deadline
source "$source_dir/ui/tests/wayland_helpers.sh"
design_read "$texts"
step() { echo "- $*"; }

wl_start_compositor

# The desktop's handler for addresses, replaced by one that notes what it was asked to open
# and the activation token it was handed.
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<'HANDLER'
#!/bin/sh
{ echo "$#"; for arg in "$@"; do printf '%s\n' "$arg"; done; echo "token=${XDG_ACTIVATION_TOKEN:-}"; } \
    >"$DREVALO_E2E_OPENED.part"
mv "$DREVALO_E2E_OPENED.part" "$DREVALO_E2E_OPENED"
HANDLER
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH" DREVALO_E2E_OPENED="$work/opened"
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID BROWSER

app_pid=
start_app() {
    env -u DISPLAY -u LANGUAGE -u LC_MESSAGES LANG="$locale" LC_ALL="$locale" "$app" \
        >>"$work/app.log" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
    shown_whole() { wl_find_window && ((ww == 320 && wh == 240)); }
    until_true 15 shown_whole || fail "no window of 320x240 (the screen differs at ${ww:-0}x${wh:-0}+${wx:-0}+${wy:-0})"
}
pixels_at_least() { (($(window_pixels "$1" "$2" "$3" "$4" "$5") >= $6)); }
clipboard_is() { [[ $(wl-paste --no-newline 2>/dev/null) == "$1" ]]; }
# own_selection TEXT: another program takes the clipboard and the primary selection with TEXT.
# It takes them from a window of its own, which has the keyboard focus for a moment (a menu
# opened meanwhile would lose its grab at once): the test goes on once the focus is back.
owner_pid=
own_selection() {
    [[ -n $owner_pid ]] && x_stop "$owner_pid"
    "$owner_program" text "$1" >"$work/owner.out" 2>"$work/owner.log" &
    owner_pid=$!
    pids+=("$owner_pid")
    until_true 15 grep -q "owner ready" "$work/owner.out" || fail "the owner of '$1' did not start"
}
# Copies the size through the copy menu's first item; the menu opens at the copy button's
# bottom-left corner, its face just inside.
copy_size() {
    click_at $(spot iButton13 4 3)
    until_true 5 pixels_at_least $(below iButton13 2 2) 40 10 "$menu_face" 200 ||
        fail "the copy menu did not open at $(below iButton13 0 0 | tr ' ' ,)"
    click_at $(below iButton13 24 10)
}
# Drags the background by dx,dy with a button; moved_by DX DY then finds the window there.
drag() {
    wl_drag_background "$@"
    from_x=$wx from_y=$wy
    moved_by() { wl_find_window && ((wx == from_x + $1 && wy == from_y + $2)); }
}

red='r > 180 && g < 80 && b < 80'
menu_face='r > 200 && g > 200 && b > 200'
dark='r + g + b < 120'

# The window on the X server behind the compositor, in the same locale: what the Wayland one
# must look like.
env -u WAYLAND_DISPLAY -u LANGUAGE -u LC_MESSAGES QT_QPA_PLATFORM=xcb LANG="$locale" \
    LC_ALL="$locale" "$app" >>"$work/x11.log" 2>&1 &
x11_pid=$!
pids+=("$x11_pid")
until_true 15 find_window || fail "no window on X11"
sleep 0.3
import -window "$wid" "$work/x11.png" || fail "no picture of the X11 window"
kill "$x11_pid"
wait "$x11_pid" 2>/dev/null
# The size field's caret blinks: covered.
read -r size_left size_top size_w size_h <<<"$(field_rect 0)"
cover_caret() {
    convert "$1" -fill black -draw \
        "rectangle $size_left,$size_top $((size_left + size_w - 1)),$((size_top + size_h - 1))" "$2"
}
above=$size_above_limit
read -r size_x size_y <<<"$(spot 'Text1(0)' 36 10)"
read -r close_x close_y <<<"$(centre iButton1)"
read -r link_x link_y <<<"$(spot Label1 0 0)"
cover_caret "$work/x11.png" "$work/x11-covered.png"

step "$locale: shown whole and borderless, 320x240, painted as on X11"
start_app
wl_shot "$work/shown.png"
convert "$work/shown.png" -crop "320x240+$wx+$wy" +repage "$work/window.png"
cover_caret "$work/window.png" "$work/window-covered.png"
differ=$(compare -metric AE -fuzz 3% "$work/window-covered.png" "$work/x11-covered.png" null: 2>&1 | cut -d' ' -f1)
[[ $differ == 0 ]] || fail "the window differs from the X11 one in $differ pixels"

step "type $above, above the FAT32 limit of $fat32_limit GB: the FAT32 value turns red"
point $background_spot
xdotool type --delay 40 "$above"
until_true 5 pixels_at_least $(field_rect 1) "$red" 20 || fail "no red FAT32 value after typing $above"

step "the keypad adds a digit; the copy menu opens under the copy button and copies the size"
click_at $(centre iButton5)
own_selection 42
copy_size
until_true 5 clipboard_is "${above}5" || fail "the clipboard holds '$(wl-paste --no-newline)', not ${above}5"

# The owner keeps the primary selection (42); the clipboard is the window's (${above}5).
step "a middle click in the size field pastes the primary selection"
click_at $(centre iButton14) # Clear
click_at "$size_x" "$size_y" 2
copy_size
until_true 5 clipboard_is 42 || fail "after a middle click the size is '$(wl-paste --no-newline)', not 42"

step "after a drag by the background, hover follows the pointer and the first click works"
drag 1 60 0
until_true 5 moved_by 60 0 || fail "window at $wx,$wy after a drag of 60,0 from $from_x,$from_y"
point "$close_x" "$close_y"
sleep 0.1
point $((close_x + 1)) $((close_y + 1))
until_true 5 pixels_at_least $(inset iButton1 1) "$red" 300 || fail "the close button shows no hover after the drag"
click_at $(centre iButton5)
copy_size
until_true 5 clipboard_is 425 || fail "after the drag the keypad's first click gave '$(wl-paste --no-newline)', not 425"

step "a drag with the middle button moves the window too"
drag 2 -40 20
until_true 5 moved_by -40 20 || fail "window at $wx,$wy after a middle drag of -40,20 from $from_x,$from_y"
click_at $(centre iButton5)
copy_size
until_true 5 clipboard_is 4255 || fail "after the middle drag the keypad's first click gave '$(wl-paste --no-newline)'"

step "a drag with the right button leaves the window where it is, and the next click works"
# mutter would go on moving it after the right button's release (desktop/desktop.h).
drag 3 50 30
sleep 0.5
until_true 5 moved_by 0 0 || fail "window at $wx,$wy after a right drag from $from_x,$from_y"
click_at $(centre iButton5)
copy_size
until_true 5 clipboard_is 42555 || fail "after the right drag the keypad's click gave '$(wl-paste --no-newline)'"

step "the hand stays over the link while its tooltip shows and as the pointer moves along it"
# What mutter draws of its pointer: where a picture with the pointer at a point differs from
# one with the pointer parked, in a square from the point.
wl_park_pointer
sleep 0.2
wl_shot "$work/no-pointer.png"
pointer_shape() {
    local x=$((wx + $1)) y=$((wy + $2))
    wl_shot "$work/pointer.png"
    convert "$work/no-pointer.png" "$work/pointer.png" -crop "32x32+$((x - 8))+$((y - 8))" +repage \
        -compose difference -composite -colorspace gray -threshold 10% "$3"
}
same_shape() { [[ $(compare -metric AE "$1" "$2" null: 2>&1) == 0 ]]; }
# Along the link's middle row, from near its left end.
y=$((link_y + 9))
point $((link_x + 28)) $y
sleep 0.3
pointer_shape $((link_x + 28)) $y "$work/hand.png"
point $background_spot
sleep 0.3
pointer_shape $background_spot "$work/arrow.png"
! same_shape "$work/hand.png" "$work/arrow.png" || fail "the pointer over the link is the arrow"
for x in $((link_x + 30)) $((link_x + 38)); do
    point $x $y
    # Past the tooltip's delay (0.7 s): Qt has shown the tooltip.
    sleep 1.5
    pointer_shape $x $y "$work/over-link.png"
    same_shape "$work/hand.png" "$work/over-link.png" ||
        fail "the pointer at $x,$y over the link, its tooltip shown, is not the hand"
done

step "the link opens its address with the desktop's handler, as a single argument, with a token"
# Each click asks the compositor for an activation token and hands it to the handler alone, so
# a browser already running comes to the front: a second click gets a token of its own, not
# one left in the program's environment. The clicks lie further apart than a double click's.
tokens=()
y=$((link_y + 8))
for x in $((link_x + 58)) $((link_x + 33)); do
    rm -f "$work/opened"
    click_at $x $y
    until_true 5 test -s "$work/opened" || fail "a click on the link at $x,$y opened nothing"
    mapfile -t opened <"$work/opened"
    [[ ${opened[0]} == 1 && ${opened[1]} == *://* ]] || fail "the handler got: ${opened[*]}"
    [[ ${opened[2]} == token=?* ]] || fail "a click on the link at $x,$y handed the handler no activation token"
    tokens+=("${opened[2]#token=}")
done
[[ ${tokens[0]} != "${tokens[1]}" ]] || fail "both clicks on the link handed on the same token ${tokens[0]}"

step "minimize takes the window off the screen"
click_at $(centre iButton2)
wl_gone() { ! wl_find_window; }
# mutter shrinks the window away in a quarter of a second, as it draws frames: seconds on a busy
# machine (seen stopped half way for over five).
until_true 15 wl_gone || fail "the window is still shown after minimize (the screen differs at ${ww}x${wh}+${wx}+${wy})"
kill -0 "$app_pid" || fail "the program ended at minimize"
kill "$app_pid"
wait "$app_pid" 2>/dev/null

step "the close button ends the program"
start_app
click_at "$close_x" "$close_y"
until_true 5 app_ended || fail "the program still runs after the close button"
((app_rc == 0)) || fail "exit status $app_rc after the close button"

echo "PASS"
