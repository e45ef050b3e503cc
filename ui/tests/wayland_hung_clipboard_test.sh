#!/usr/bin/env bash
# The size field beside clipboard owners that do not answer (desktop/tests/
# wayland_clipboard_owner), the window a Wayland client of mutter (testing/wayland_display.sh):
# with an owner that never writes, Shift+Insert, a middle click and a right click (the edit
# menu, its Paste disabled) must cost about a second in all, paste nothing, print nothing, and
# leave the window taking keys; with one that sends a byte every 400 ms, so must Shift+Insert
# and a middle click.
# Then, with an owner that answers, the same three paste, the middle click from the primary
# selection, and a 10 MB text is cut to the field's six characters.
#
#   wayland_hung_clipboard_test.sh path/to/drevalo path/to/drevalo-window-texts SOURCE_DIR
#                                  path/to/wayland_clipboard_owner
#
# drevalo-window-texts tells where the controls are. Exit status 0 on success, 77 when a tool
# is missing, 1 on the first failed check.
set -uo pipefail

usage="usage: wayland_hung_clipboard_test.sh path/to/drevalo path/to/drevalo-window-texts SOURCE_DIR path/to/wayland_clipboard_owner"
app=${1:?$usage}
texts=${2:?$usage}
source_dir=${3:?$usage}
owner_program=${4:?$usage}
x_deadline=$((SECONDS + 100))
x_tools="wl-paste"
source "$source_dir/ui/tests/wayland_helpers.sh"
design_read "$texts"

wl_start_compositor

now_ms() { date +%s%3N; }
light='r > 200 && g > 200 && b > 200'
dark='r + g + b < 250'
# Where the pointer pastes and opens the edit menu in the size field.
read -r size_x size_y <<<"$(spot 'Text1(0)' 36 10)"
# The edit menu opens at the pointer and covers the blue backdrop right of the field box.
edit_menu_open() { (($(window_pixels $((size_x + 82)) $((size_y + 6)) 30 30 "$light") >= 600)); }
edit_menu_closed() { (($(window_pixels $((size_x + 82)) $((size_y + 6)) 30 30 "$light") < 100)); }
# The edit menu's words in black: an enabled Paste adds its own to those of Undo and Select All.
menu_words() { window_pixels $((size_x + 4)) $((size_y + 3)) 110 152 "$dark"; }
# The window took a key: the NTFS value no longer shows what it showed before.
ntfs_moved() { field_differs 2 "$ntfs_before"; }

start_app() {
    env -u DISPLAY "$app" >>"$work/app.log" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
    shown() { wl_find_window && ((ww == 320 && wh == 240)); }
    until_true 15 shown || fail "the window did not appear"
}
clear_and_type() {
    click_at $(centre iButton14)     # the clear button
    click_at "$size_x" "$size_y" # back into the size field
    [[ -n $1 ]] && xdotool type --delay 40 "$1"
    sleep 0.2
}
# The size field holds TEXT, as the copy menu reads it.
holds_size() {
    local text
    text=$(wl_copied_size)
    [[ $text == "$1" ]] || fail "the size field holds '$text', not the $1 typed"
}
# own MODE...: an owner program takes the clipboard and the primary selection; the window is
# given the focus back (the owner's own window had it for a moment).
owner_pid=
own() {
    [[ -n $owner_pid ]] && x_stop "$owner_pid"
    "$owner_program" "$@" >"$work/owner.out" 2>"$work/owner.log" &
    owner_pid=$!
    pids+=("$owner_pid")
    until_true 10 grep -q "owner ready" "$work/owner.out" || fail "the owner ($*) did not start"
    click_at "$size_x" "$size_y"
}
# How often the window asked the owner for a selection since it took them.
asked() { sed '1,/^owner ready$/d' "$work/owner.out" | grep -c "^request $1 "; }

# Shift+Insert, a middle click and a right click in the size field, timed from the first: the
# edit menu opens, is closed, and a key typed then changes the results (123 GB for 12).
unanswered_pastes() {
    point "$size_x" "$size_y"
    sleep 0.2
    local start menu_ms answer_ms
    ntfs_before=$(field_shot 2)
    start=$(now_ms)
    xdotool key shift+Insert click 2 click 3
    until_true 20 edit_menu_open || fail "the edit menu did not open"
    menu_ms=$(($(now_ms) - start))
    words=$(menu_words)
    xdotool key Escape
    until_true 5 edit_menu_closed || fail "the edit menu did not close"
    xdotool type --delay 40 3
    until_true 20 ntfs_moved || fail "the window took no key after the pastes: the NTFS value still shows 12's"
    answer_ms=$(($(now_ms) - start))
    echo "  edit menu open after $menu_ms ms; a key typed after it shown $answer_ms ms after" \
        "the first paste; the owner was asked for the clipboard $(asked clipboard) times, for" \
        "the primary selection $(asked primary) times"
    # About a second for the three, measured from the first key; xdotool and the screenshots
    # polled here add their own part.
    ((menu_ms < 2500)) || fail "the edit menu took $menu_ms ms to open"
    ((answer_ms < 4000)) || fail "the window answered $answer_ms ms after the pastes"
    (($(asked clipboard) > 0 && $(asked primary) > 0)) ||
        fail "the window did not ask the owner for both selections"
}
# The size field holds 123: no paste changed it.
nothing_pasted() {
    local text
    text=$(wl_copied_size)
    [[ $text == 123 ]] || fail "the size field holds '$text', not 123: a paste changed it"
}

start_app
click_at "$size_x" "$size_y"
xdotool type --delay 40 12
holds_size 12

echo "- an owner that never writes holds the clipboard and the primary selection"
own hung
unanswered_pastes
hung_words=$words
nothing_pasted

echo "- Shift+Insert and a middle click beside an owner that sends a byte every 400 ms"
clear_and_type 12
holds_size 12
own trickle 400 98765432
point "$size_x" "$size_y"
sleep 0.2
ntfs_before=$(field_shot 2)
start=$(now_ms)
xdotool key shift+Insert click 2 type --delay 40 3
until_true 20 ntfs_moved || fail "the window took no key after the pastes: the NTFS value still shows 12's"
answer_ms=$(($(now_ms) - start))
echo "  a key typed after the pastes shown $answer_ms ms after the first; the owner was asked" \
    "for the clipboard $(asked clipboard) times, for the primary selection $(asked primary) times"
((answer_ms < 3000)) || fail "the window answered $answer_ms ms after the pastes"
(($(asked clipboard) > 0 && $(asked primary) > 0)) ||
    fail "the window did not ask the owner for both selections"
nothing_pasted

echo "- an owner that answers: Shift+Insert, middle click and the edit menu paste"
clear_and_type 12
own text 3
point "$size_x" "$size_y"
sleep 0.2
xdotool key shift+Insert click 2 click 3
until_true 5 edit_menu_open || fail "the edit menu did not open"
words=$(menu_words)
# Only Paste's state differs from the menu beside the hung owner.
((words >= hung_words + 40)) ||
    fail "the edit menu's Paste looks alike beside a hung owner and an answering one ($hung_words and $words dark pixels)"
xdotool key p
until_true 5 edit_menu_closed || fail "the edit menu did not close"
(($(asked primary) > 0)) || fail "the middle click did not read the primary selection"
text=$(wl_copied_size)
[[ $text == 12333 ]] || fail "the size field holds '$text', not 12333 (12, then 3 from each paste)"

echo "- a 10 MB clipboard text is cut to six characters"
clear_and_type ""
own big 10000000
point "$size_x" "$size_y"
sleep 0.2
xdotool key shift+Insert
text=$(wl_copied_size)
[[ $text == 777777 ]] || fail "the size field holds '$text', not 777777"

# Qt 6.8 notes focus changes of its text input on stderr; of the clipboard nothing may show.
if grep -qi 'clipboard\|dataoffer\|selection' "$work/app.log"; then
    fail "the program printed: $(grep -i 'clipboard\|dataoffer\|selection' "$work/app.log" | head -n 4)"
fi
echo PASS
