#!/usr/bin/env bash
# The real program on a real X server (run it inside testing/x_session.sh), started in a
# Chinese, an English, a German and a French locale: each window paints its own language's
# background (label and link line as in that language's committed picture), the fields' edit
# menu, opened with a right click, is Qt's in the same language, and the French desktop gets
# exactly the English window and menu. Takes a screenshot of each window with 33 typed in.
#
#   language_e2e.sh path/to/drevalo SOURCE_DIR [SCREENSHOT_DIR]
#
# With SCREENSHOT_DIR the screenshots are saved there: screenshot.png (English),
# screenshot-de.png and screenshot-zh_CN.png. Exit status 0 on success, 77 when a tool is
# missing, 1 on the first failed check.
set -uo pipefail

app=${1:?usage: language_e2e.sh path/to/drevalo SOURCE_DIR [SCREENSHOT_DIR]}
source_dir=${2:?usage: language_e2e.sh path/to/drevalo SOURCE_DIR [SCREENSHOT_DIR]}
keep=${3:-}
[[ -n ${DISPLAY:-} ]] || { echo "FAIL: no DISPLAY (run inside testing/x_session.sh)"; exit 1; }
x_tools="xdotool import convert compare"
source "$(dirname "$0")/../../testing/x_display.sh"
app_pid=
stop_language_app() {
    [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    x_cleanup
}
trap stop_language_app EXIT
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"

# The program's other visible window: the popup menu.
find_popup() {
    popup=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | grep -vx "$wid" | head -n1)
    [[ -n $popup ]]
}
# Pixels that differ by more than a few levels (JPEG decoders may round apart).
differing() { compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
same_picture() { (($(differing "$1" "$2") == 0)); }
# The same, over two windows with the size field's text covered: its caret blinks.
same_window() {
    local shot
    for shot in "$1" "$2"; do
        convert "$shot" -fill black -draw "rectangle 64,59 144,79" "$shot.covered.png" ||
            fail "cannot cover the size field of $shot"
    done
    same_picture "$1.covered.png" "$2.covered.png"
}

# Starts the program with only the given locale settings, types 33, saves the window as
# $work/<name>.png and the fields' edit menu as $work/<name>-menu.png, and ends it.
run_in() {
    local name=$1
    shift
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "$@" "$app" >>"$work/app.log" 2>&1 &
    app_pid=$!
    wid=
    until_true 10 find_window || fail "$name: the window did not appear"
    xdotool windowactivate --sync "$wid" 2>/dev/null
    xdotool type --delay 40 33
    sleep 0.3
    import -window "$wid" "$work/$name.raw.png" && convert "$work/$name.raw.png" -strip "$work/$name.png" ||
        fail "$name: no screenshot"
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    xdotool mousemove $((X + 100)) $((Y + 69)) click 3
    popup=
    until_true 5 find_popup || fail "$name: no edit menu after a right click in the size field"
    sleep 0.3
    import -window "$popup" "$work/$name-menu.png" || fail "$name: no picture of the edit menu"
    xdotool key Escape
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=
}

# The window's painted words against a committed background: the label and the link line.
words_of() {
    convert "$1" -crop 34x25+22+56 +repage "$2-label.png" &&
        convert "$1" -crop 110x13+192+221 +repage "$2-link.png"
}
paints_background() {
    local shot=$1 picture=$2
    words_of "$work/$shot.png" "$work/$shot-shown" && words_of "$source_dir/assets/$picture" "$work/$shot-file" ||
        fail "cannot crop $shot"
    same_picture "$work/$shot-shown-label.png" "$work/$shot-file-label.png" &&
        same_picture "$work/$shot-shown-link.png" "$work/$shot-file-link.png"
}

echo "- start in zh_CN, en_US, de_DE and fr_FR"
run_in zh_CN LANG=zh_CN.UTF-8
run_in en LANG=en_US.UTF-8
run_in de LANG=de_DE.UTF-8
run_in fr LANG=fr_FR.UTF-8

echo "- each window paints its language's background"
paints_background zh_CN background.jpg || fail "the zh_CN window does not paint background.jpg"
paints_background en background-en.jpg || fail "the en_US window does not paint background-en.jpg"
paints_background de background-de.jpg || fail "the de_DE window does not paint background-de.jpg"

echo "- the edit menus are Qt's in three languages, and the French desktop's is the English one"
! same_picture "$work/en-menu.png" "$work/de-menu.png" || fail "the German edit menu looks English"
! same_picture "$work/en-menu.png" "$work/zh_CN-menu.png" || fail "the Chinese edit menu looks English"
! same_picture "$work/de-menu.png" "$work/zh_CN-menu.png" || fail "the Chinese edit menu looks German"
same_picture "$work/en-menu.png" "$work/fr-menu.png" || fail "the French desktop's edit menu is not the English one"
same_window "$work/en.png" "$work/fr.png" || fail "the French desktop's window is not the English one"

if [[ -n $keep ]]; then
    mkdir -p "$keep"
    cp "$work/en.png" "$keep/screenshot.png" && cp "$work/de.png" "$keep/screenshot-de.png" &&
        cp "$work/zh_CN.png" "$keep/screenshot-zh_CN.png" || fail "could not save the screenshots"
    echo "  screenshots saved to $keep"
fi
echo "PASS"
