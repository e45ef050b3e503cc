#!/usr/bin/env bash
# The size field beside a clipboard owner that never answers, on a real X server under openbox:
# Shift+Insert, a middle click and a right click (the edit menu) must cost about a second in
# all, paste nothing, and leave the window painting and taking keys at once. Then, with
# well-behaved owners (xclip), the same three paste as before, a 10 MB text (sent in parts)
# included, and pasted text is still cut to the field's six characters.
#
#   hung_clipboard_test.sh path/to/drevalo path/to/drevalo-window-texts path/to/clipboard_owner
#
# drevalo-window-texts tells where the controls are.
set -uo pipefail
usage="usage: hung_clipboard_test.sh path/to/drevalo path/to/drevalo-window-texts path/to/clipboard_owner"
app=${1:?$usage}
texts=${2:?$usage}
owner=${3:?$usage}
x_tools="openbox xprop xclip"
x_screen=800x600x24 # small, so that each look at the screen is quick
source "$(dirname "$0")/window_helpers.sh"
design_read "$texts"

x_start_openbox

# Where the pointer pastes and opens the edit menu in the size field: left of its middle, and
# near its right end.
read -r size_x size_y <<<"$(spot 'Text1(0)' 36 10)"
read -r size_end_x _ <<<"$(spot 'Text1(0)' 76 10)"
# The edit menu opens at the pointer and covers the blue backdrop right of the field box.
edit_menu_open() { (($(screen_pixels $((size_x + 82)) $((size_y + 6)) 30 30 "$light") >= 600)); }
edit_menu_closed() { (($(screen_pixels $((size_x + 82)) $((size_y + 6)) 30 30 "$light") < 100)); }
# The window took a key: the NTFS value no longer shows what it showed before.
ntfs_moved() { field_differs 2 "$ntfs_before"; }

clear_and_type() {
    at $(centre iButton14)
    xdotool click 1 # the clear button
    at "$size_x" "$size_y"
    xdotool click 1 # back into the size field
    [[ -n $1 ]] && xdotool type --delay 30 "$1"
    sleep 0.2
}

start_app "$app"
until_true 5 sh -c "xprop -id $wid WM_STATE 2>/dev/null | grep -q Normal" ||
    fail "the window was not mapped"
read_geometry
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
until_true 5 field_blank 2 || fail "the window shows no empty NTFS field"
ntfs_before=$(field_shot 2)
xdotool type --delay 30 12
until_true 5 ntfs_moved || fail "the window does not show the typed size"
text=$(size_text)
[[ $text == 12 ]] || fail "the size field holds '$text', not the 12 typed"

echo "- an owner that never answers holds CLIPBOARD and PRIMARY"
"$owner" hung >"$work/owner.out" 2>"$work/owner.log" &
owner_pid=$!
pids+=("$owner_pid")
until_true 5 grep -q "owner ready" "$work/owner.out" || fail "the hung owner did not start"

ntfs_before=$(field_shot 2) # the results of 12
start=$(now_ms)
xdotool key shift+Insert
at "$size_end_x" "$size_y"
xdotool click 2
at "$size_x" "$size_y"
xdotool click 3
until_true 20 edit_menu_open || fail "the edit menu did not open"
menu_ms=$(($(now_ms) - start))
xdotool key Escape
until_true 5 edit_menu_closed || fail "the edit menu did not close"
xdotool type --delay 30 3
until_true 20 ntfs_moved || fail "the window took no key after the pastes: the NTFS value still shows 12's"
answer_ms=$(($(now_ms) - start))
requests=$(grep -c '^request' "$work/owner.out")
echo "  Shift+Insert, middle click, right click: edit menu open after $menu_ms ms;" \
    "a key typed after it shown $answer_ms ms after the first paste; the owner was asked" \
    "$requests times"
# About a second for the three, measured from the first key; xdotool and the screenshots
# polled here add their own part.
((menu_ms < 2500)) || fail "the edit menu took $menu_ms ms to open beside a hung owner"
((answer_ms < 4000)) || fail "the window answered $answer_ms ms after the pastes"
text=$(size_text)
[[ $text == 123 ]] || fail "the size field holds '$text', not 123: a paste changed it"
x_stop "$owner_pid"

echo "- well-behaved owners: Shift+Insert, middle click and the edit menu paste"
clear_and_type 12
printf 34 | xclip -selection clipboard 2>/dev/null
printf 5 | xclip -selection primary 2>/dev/null
xdotool key shift+Insert
at "$size_end_x" "$size_y"
xdotool click 2
at "$size_x" "$size_y"
xdotool click 3
until_true 5 edit_menu_open || fail "the edit menu did not open"
xdotool key p # Paste: the clipboard's 34 again, cut to what fits
until_true 5 edit_menu_closed || fail "the edit menu did not close"
text=$(size_text)
[[ $text == 123453 ]] || fail "the size field holds '$text', not 123453 (12, 34, 5, then 3 of 34)"

echo "- a 10 MB clipboard text, sent in parts, is cut to six characters"
clear_and_type ""
until_true 5 field_blank 2 || fail "the clear button left the NTFS value"
ntfs_before=$(field_shot 2)
head -c 10000000 /dev/zero | tr '\0' 7 | xclip -selection clipboard 2>/dev/null
xdotool key shift+Insert
until_true 10 ntfs_moved || fail "the 10 MB paste did not arrive: the NTFS value is still empty"
text=$(size_text)
[[ $text == 777777 ]] || fail "the size field holds '$text', not 777777"
echo PASS
