#!/usr/bin/env bash
# What Wayland compositors do differently with menus and the pointer, met as a person meets it
# (testing/wayland_display.sh: mutter, or Plasma's KWin, nested on Xvfb): a copy item chosen
# with the keys puts its text on the clipboard whichever key chooses it and however the menu
# was opened (Space chooses nothing in Qt's menus, on any desktop), and so does the field's edit
# menu's Copy (KWin 5.27 refuses the clipboard to a client whose menu has just gone, until the
# focus is back); a key the pointer enters straight onto, without a move within it, shows its
# hover look and, after the delay, its tooltip (KWin sends the enter with no motion); the
# tooltips of the link and of a button, shown from their lowest rows, touch the window and
# stay (mutter refuses a popup apart from its window); and the program prints nothing (Qt 6.8
# warns at every menu's close on mutter 48 unless told not to).
#
#   wayland_desktops_test.sh path/to/drevalo path/to/drevalo-window-texts SOURCE_DIR [mutter|kwin]
#
# drevalo-window-texts tells where the controls are. Exit status 0 on success, 77 when a tool
# is missing, 1 on the first failed check.
set -uo pipefail

usage="usage: wayland_desktops_test.sh path/to/drevalo path/to/drevalo-window-texts SOURCE_DIR [mutter|kwin]"
app=${1:?$usage}
texts=${2:?$usage}
source_dir=${3:?$usage}
wl_compositor=${4:-mutter}
x_deadline=$((SECONDS + 110))
x_tools="wl-paste"
source "$source_dir/ui/tests/wayland_helpers.sh"
design_read "$texts"
step() { echo "- $wl_compositor: $*"; }

wl_start_compositor

# A UTF-8 locale every system has, as Qt wants one (it says so otherwise).
env -u DISPLAY -u LANGUAGE LANG=C.UTF-8 LC_ALL=C.UTF-8 "$app" >>"$work/app.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
shown() { wl_find_window && ((ww == 320 && wh == 240)); }
until_true 15 shown || fail "no window of 320x240 (the screen differs at ${ww:-0}x${wh:-0}+${wx:-0}+${wy:-0})"

clipboard_is() { [[ $(timeout 2 wl-paste --no-newline 2>/dev/null) == "$1" ]]; }
light=$(wl_light_pixels)
menu_shown() { (($(wl_light_pixels) > light + 3000)); }
menu_gone() { (($(wl_light_pixels) < light + 1000)); }
# choose OPEN KEYS...: opens a menu by OPEN (a command), chooses with the keys, and waits until
# the menu has gone.
choose() {
    local open=$1
    shift
    light=$(wl_light_pixels)
    $open
    until_true 5 menu_shown || fail "the menu did not show (by $open)"
    wl_park_pointer
    xdotool key "$@"
    until_true 5 menu_gone || fail "the menu did not close after $*"
}
by_click() { click_at $(spot iButton13 4 3); }
# The copy button by Tab from the size field, pressed with Space.
tabs_from 'Text1(0)' iButton13
by_tab() { click_at $(spot 'Text1(0)' 36 10) && xdotool key $(tab_keys "$tab_count") space; }
by_menu_key() { xdotool key shift+F10; }

size=40
read -r fat32 ntfs <<<"$(results_of "$size")"
click_at $(spot 'Text1(0)' 36 10)
xdotool type --delay 40 "$size"
ntfs_now=$(field_shot 2)
until_true 5 field_differs 2 "$ntfs_now" || true

# Each choice copies a text the clipboard does not hold before it.
step "the copy menu's items chosen by Return and keypad Enter, also in a menu opened by Tab and Space"
while read -r open expected keys; do
    choose "$open" $keys
    until_true 3 clipboard_is "$expected" ||
        fail "$keys in the menu opened $open: the clipboard holds '$(timeout 2 wl-paste --no-newline)', not $expected"
done <<EOF
by_click $size Down Return
by_click $fat32 Down Down Return
by_click $ntfs Down Down Down KP_Enter
by_tab $size Down Return
by_tab $fat32 Down Down Return
EOF

step "the size field's edit menu, opened and chosen with the keys, copies its selection"
click_at $(spot 'Text1(0)' 36 10)
xdotool key End shift+Left
choose by_menu_key c
until_true 3 clipboard_is "${size: -1}" ||
    fail "the edit menu's Copy left '$(timeout 2 wl-paste --no-newline)' on the clipboard, not ${size: -1}"

step "a key the pointer enters straight onto shows its hover look and its tooltip"
key=iButton5
read -r kx ky kw kh <<<"$(button_rect 5)"
key_shot() { import -window root -crop "$((kw - 8))x$((kh - 8))+$((wx + kx + 4))+$((wy + ky + 4))" -depth 8 rgb:- 2>/dev/null | md5sum; }
wl_park_pointer
sleep 0.3
normal=$(key_shot)
# A tooltip is light: a box of it below the pointer, beside the key.
tip_pixels() { window_pixels $((kx + kw / 2)) $((ky + kh / 2 + 8)) 60 40 'r > 200 && g > 200 && b > 150'; }
before_tip=$(tip_pixels)
# Once, from outside the window: the compositor sends the enter and no move within.
point $((kx + kw / 2)) $((ky + kh / 2))
hover_shown() { [[ $(key_shot) != "$normal" ]]; }
until_true 3 hover_shown || fail "the key entered straight onto shows its normal look"
tip_shown() { (($(tip_pixels) > before_tip + 200)); }
until_true 5 tip_shown || fail "the key entered straight onto shows no tooltip"
step "tooltips from the lowest rows of the link and of the copy button touch the window and stay"
# Qt puts a tooltip below the pointer: from there it would begin below the window, which
# mutter refuses at once.
wl_park_pointer
until_true 5 sh -c '! wl_tooltip_box' 2>/dev/null || true
read -r lx ly lw lh <<<"$(place_of Label1)"
read -r cx cy cw ch <<<"$(button_rect 13)"
for at in "$((lx + 30)) $((ly + lh - 1)) link" "$((cx + 20)) $((cy + ch - 1)) copy-button"; do
    read -r x y what <<<"$at"
    wl_park_pointer
    gone() { ! wl_tooltip_box; }
    until_true 5 gone || fail "a tooltip still shows with the pointer parked"
    point $((x - 1)) "$y"
    point "$x" "$y"
    until_true 5 wl_tooltip_box || fail "no tooltip for the $what at its lowest row, $x,$y"
    # The box is the tooltip's face, inside its frame of a pixel.
    ((ty - 1 <= wy + 240 && ty + th + 1 >= wy && tx - 1 <= wx + 320 && tx + tw + 1 >= wx)) ||
        fail "the $what's tooltip at ${tw}x$th+$tx+$ty does not touch the window at $wx,$wy"
    sleep 1
    wl_tooltip_box || fail "the $what's tooltip did not stay"
done

step "nothing on the terminal: no warning at the menus' closes or anywhere"
x_stop "$app_pid"
[[ ! -s $work/app.log ]] || fail "the program printed: $(head -n 5 "$work/app.log")"
echo "PASS"
