#!/usr/bin/env bash
# The window beside a client that changes the keyboard map a thousand times a second
# (drevalo-keymap-flood), on a real X server (no window manager: openbox, compiling the map
# anew at each change too, would lag behind the flood for minutes itself): a digit typed during the flood
# shows while the flood still runs (Qt, compiling the map anew at each change, showed it
# seconds after the flood's end), and a change made just before a key is the one the key
# types (the changes reach Qt once a tick, the last one always, and before any key after it).
#
#   keymap_flood_test.sh path/to/drevalo path/to/drevalo-window-texts path/to/drevalo-keymap-flood
set -uo pipefail
usage="usage: keymap_flood_test.sh path/to/drevalo path/to/drevalo-window-texts path/to/drevalo-keymap-flood"
app=${1:?$usage}
texts=${2:?$usage}
flood=${3:?$usage}
x_tools="xclip xmodmap"
x_screen=800x600x24
source "$(dirname "$0")/window_helpers.sh"
design_read "$texts"

light='r > 200 && g > 200 && b > 200'
screen_pixels() {
    import -window root -crop "${3}x${4}+$((wx + $1))+$((wy + $2))" -depth 8 txt:- 2>/dev/null |
        awk -v FS='[(),]+' 'NR > 1 { r = $3; g = $4; b = $5; if ('"$5"') n++ } END { print n + 0 }'
}
at() { xdotool mousemove $((wx + $1)) $((wy + $2)); }
copy_menu_open() { (($(screen_pixels $(below iButton13 2 2) 40 10 "$light") >= 200)); }
size_text() {
    at $(spot iButton13 44 8)
    xdotool click 1
    until_true 5 copy_menu_open || fail "the copy menu did not open"
    at $(below iButton13 24 10)
    xdotool click 1
    sleep 0.3
    timeout 5 xclip -o -selection clipboard 2>/dev/null
}
ntfs_moved() { field_differs 2 "$ntfs_before"; }
flood_running() { kill -0 "$flood_pid" 2>/dev/null; }

start_app "$app"
read_geometry
xdotool windowfocus --sync "$wid"
at $(spot 'Text1(0)' 36 10)
xdotool click 1
until_true 5 field_blank 2 || fail "the window shows no empty NTFS field"

echo "- a digit typed during a flood of 1000 changes a second shows while it runs"
"$flood" flood 1000 8 >"$work/changes" &
flood_pid=$!
pids+=("$flood_pid")
sleep 2
ntfs_before=$(field_shot 2)
xdotool key 4
shown_during=0
for ((i = 0; i < 100; i++)); do
    if ntfs_moved; then
        flood_running && shown_during=1
        break
    fi
    flood_running || break
    sleep 0.05
done
((shown_during)) || fail "the digit typed 2 s into the flood did not show before the flood's end"
wait "$flood_pid"
echo "  shown during the flood ($(cat "$work/changes") changes in all)"

# Each case: a flood of a second, then one change of the map right after it and a 5 typed
# at once; the window must show the 5 the new map gives, which it shows only if it took the
# change. The xmodmap swap puts 5 on 7's key; French's layout puts it on Shift and 5's key,
# which the old map reads as "%", a character the field drops.
five=$(xmodmap -pke | awk '$4 == "5" { print $2; exit }')
seven=$(xmodmap -pke | awk '$4 == "7" { print $2; exit }')
[[ -n $five && -n $seven ]] || fail "no keys type 5 and 7"
cases=(
    "the keys of 5 and 7 swapped by xmodmap|xmodmap -e 'keycode $five = 7 ampersand' -e 'keycode $seven = 5 percent'|xmodmap -e 'keycode $five = 5 percent' -e 'keycode $seven = 7 ampersand'"
    "the French layout set by setxkbmap|setxkbmap fr|setxkbmap us"
)
expected=4
for entry in "${cases[@]}"; do
    IFS='|' read -r name change undo <<<"$entry"
    echo "- right after a flood, $name: the new map is the one typed with"
    "$flood" flood 1000 1 >/dev/null
    eval "$change"
    xdotool key 5
    sleep 0.3
    text=$(size_text)
    eval "$undo"
    expected+=5
    [[ $text == "$expected" ]] ||
        fail "the size field holds '$text', not $expected: the key typed with an old map"
done
echo PASS
