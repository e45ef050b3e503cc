#!/usr/bin/env bash
# drevalo.exe under Wine on a real X server (Xvfb) under openbox, driven with xdotool, where it
# meets Windows rather than X11: what it copies is read back from Windows' clipboard by another
# Windows program (windows_clipboard.exe) and from X11's, to which Wine hands it on; a paste
# takes a Windows program's text; an owner that never gives its text costs a paste only its
# deadline; the keypad types; the copy stays on Windows' clipboard once the program has ended;
# taskkill closes it as its close button does; a start it cannot make says why on standard error.
# (Started as Explorer starts it, with no standard error, it says so in a message box instead;
# Wine's start gives a program that, but not reliably so under ctest, so it is not checked here.)
# window_e2e.sh and language_e2e.sh run the rest against the same program.
#
#   windows_window_test.sh path/to/drevalo-under-wine path/to/windows_clipboard.exe \
#       path/to/drevalo-window-texts
#
# WINEPREFIX names the Wine prefix. Exit status 0 on success, 77 when a tool is missing, 1 on
# the first failed check.
set -uo pipefail

usage="usage: windows_window_test.sh path/to/drevalo-under-wine path/to/windows_clipboard.exe path/to/drevalo-window-texts"
app=${1:?$usage}
clipboard_exe=${2:?$usage}
texts=${3:?$usage}
deadline=$((SECONDS + 100))

x_screen=1024x768x24 x_tools="openbox xclip xprop wine" x_deadline=$deadline
source "$(dirname "$0")/window_helpers.sh"
design_read "$texts"
step() { echo "- $*"; }
export WINEDEBUG=-all
x_start_openbox
xdotool mousemove 5 5

# The keypad button of each digit, by its caption.
declare -A key_of
while IFS=$'\t' read -r key value; do
    [[ $value =~ ^[0-9]$ && $key =~ ^iButton([0-9]+)\.caption$ ]] && key_of[$value]=${BASH_REMATCH[1]}
done < <(QT_QPA_PLATFORM=offscreen "$texts" 2>/dev/null)
((${#key_of[@]} == 10)) || fail "drevalo-window-texts names ${#key_of[@]} keypad digits, not 10"

# The pointer comes to the point as a hand brings it, over the last pixels, and rests there a
# moment before the click: Wine's idea of where the pointer is follows the X server's events a
# little later, and a click where Wine has not seen the pointer arrive can be lost.
click_at() {
    xdotool mousemove $((wx + $1 - 2)) $((wy + $2)) sleep 0.1 mousemove $((wx + $1)) $((wy + $2)) \
        sleep 0.2 click 1
}
# Bounded: a reader waits for an owner that does not answer for as long as it lives.
windows_clipboard() { timeout 5 wine "$clipboard_exe" "$@" 2>/dev/null; }
windows_clipboard_is() { [[ $(windows_clipboard get) == "$1" ]]; }
x11_clipboard_is() { [[ $(xclip -o -selection clipboard 2>/dev/null) == "$1" ]]; }
menu_face='r > 200 && g > 200 && b > 200'
red='r > 180 && g < 80 && b < 80'
pixels_at_least() {
    import -window root "$work/screen.miff" 2>/dev/null &&
        (($(count_pixels "$work/screen.miff" $((wx + $1)) $((wy + $2)) "$3" "$4" "$5") >= $6))
}
menu_open() { pixels_at_least $(below iButton13 2 2) 40 10 "$menu_face" 200; }
# Copies item N of the copy menu (1 the size, 2 FAT32, 3 NTFS) with the keyboard.
copy_item() {
    local downs=() i
    click_at $(spot iButton13 44 8)
    until_true 5 menu_open || fail "the copy menu did not open"
    for ((i = 0; i < $1; i++)); do downs+=(Down); done
    xdotool key "${downs[@]}" Return
}
size_x= size_y=
read -r size_x size_y <<<"$(spot 'Text1(0)' 36 10)"

step "start: a Windows window, borderless 320x240, centred"
start_app "$app"
wait_mapped
read_geometry
[[ ${ww}x$wh == 320x240 ]] || fail "window is ${ww}x$wh"

step "type $size_above_limit: both results, the FAT32 value red, read from Windows' clipboard"
read -r above_fat32 above_ntfs <<<"$(results_of "$size_above_limit")"
xdotool type --delay 40 "$size_above_limit"
until_true 5 pixels_at_least $(field_rect 1) "$red" 20 || fail "no red FAT32 value"
copy_item 2
until_true 5 windows_clipboard_is "$above_fat32" ||
    fail "Windows' clipboard holds '$(windows_clipboard get)', not the FAT32 value $above_fat32"
# Wine hands Windows' clipboard on to X11's.
until_true 5 x11_clipboard_is "$above_fat32" ||
    fail "X11's clipboard holds '$(xclip -o -selection clipboard)', not $above_fat32"
copy_item 3
until_true 5 windows_clipboard_is "$above_ntfs" ||
    fail "Windows' clipboard holds '$(windows_clipboard get)', not the NTFS value $above_ntfs"

step "Clear, then the keypad: 4, 0"
click_at $(centre iButton14)
click_at $(centre "iButton${key_of[4]}")
click_at $(centre "iButton${key_of[0]}")
copy_item 1
until_true 5 windows_clipboard_is 40 || fail "after the keypad's 4, 0 the size is '$(windows_clipboard get)'"

step "Shift+Insert pastes what another Windows program put on the clipboard"
windows_clipboard put 123 || fail "windows_clipboard.exe could not put text on the clipboard"
click_at $(centre iButton14)
click_at "$size_x" "$size_y"
xdotool key shift+Insert
# A digit after it, so the copy is told from the text pasted.
click_at $(centre "iButton${key_of[4]}")
copy_item 1
until_true 5 windows_clipboard_is 1234 ||
    fail "after pasting 123 and the keypad's 4 the size is '$(windows_clipboard get)'"

step "an owner that never gives its text: the paste gives up at its deadline, the window goes on"
click_at $(centre iButton14)
until_true 5 field_blank 0 || fail "Clear left the size field with something in it"
wine "$clipboard_exe" hang >"$work/hang.out" 2>/dev/null &
pids+=($!)
until_true 10 grep -q ready "$work/hang.out" || fail "windows_clipboard.exe hang did not start"
click_at "$size_x" "$size_y"
started=$(date +%s%N)
xdotool key shift+Insert type 7
typed() { ! field_blank 0; }
until_true 5 typed || fail "the 7 typed after a paste from a hung owner did not appear"
waited=$((($(date +%s%N) - started) / 1000000))
echo "  the 7 typed after the paste showed ${waited} ms after Shift+Insert"
((waited < 2000)) || fail "the window was held ${waited} ms by the paste from a hung owner"
# Under Wine a click in the moment after that paste is lost (the keypad's 5, in every run
# tried; not so a second later): a Wine difference this test does not hide, but waits out.
sleep 1
click_at $(centre "iButton${key_of[5]}")
# Taking the clipboard asks its owner to let go first (WM_DESTROYCLIPBOARD); Wine gives one that
# does not answer 5 s.
started=$SECONDS
copy_item 1
until_true 10 windows_clipboard_is 75 ||
    fail "after a paste from a hung owner, 7 typed and the keypad's 5, the size is '$(windows_clipboard get)'"
echo "  the copy took $((SECONDS - started)) s (Wine's wait for the owner that does not answer)"

step "the close button ends the program; Windows keeps the copy"
click_at $(centre iButton1)
until_true 5 app_ended || fail "the program still runs after the close button"
((app_rc == 0)) || fail "exit status $app_rc after the close button"
windows_clipboard_is 75 || fail "after the end Windows' clipboard holds '$(windows_clipboard get)', not 75"

step "taskkill, as Windows asks a program to close (WM_CLOSE), ends it as the close button does"
start_app "$app"
wait_mapped
kill_status=0
wine taskkill /IM drevalo.exe >"$work/taskkill.out" 2>&1 || kill_status=$?
((kill_status == 0)) || fail "taskkill failed ($kill_status): $(cat "$work/taskkill.out")"
until_true 10 app_ended || fail "the program still runs after taskkill"
((app_rc == 0)) || fail "exit status $app_rc after taskkill"

step "a scale factor it cannot be drawn at: the reason on standard error, then status 1"
status=0
QT_SCALE_FACTOR=100 "$app" >"$work/scale.out" 2>&1 || status=$?
((status == 1)) || fail "exit status $status for QT_SCALE_FACTOR=100, not 1"
grep -q 'QT_SCALE_FACTOR=100 cannot be drawn' "$work/scale.out" ||
    fail "no reason for QT_SCALE_FACTOR=100 on standard error: $(cat "$work/scale.out")"

echo "PASS"
