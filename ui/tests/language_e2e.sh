#!/usr/bin/env bash
# The real program on a real X server (run it inside testing/x_session.sh), started in a locale
# of each language the window speaks (translations/languages.txt) and in one of a language it
# does not speak (French, while it has none): each window paints its own language's background
# (label and link line as in that language's committed picture), the fields' edit menu, opened
# with a right click, is Qt's in the same language, and the desktop in the unspoken language
# gets exactly the fallback language's (English) window and menu. Takes a screenshot of each
# window with the whole size just above the FAT32 limit typed in (its FAT32 value red).
#
#   language_e2e.sh path/to/drevalo path/to/drevalo-window-texts SOURCE_DIR [SCREENSHOT_DIR]
#
# drevalo-window-texts tells the languages, the unspoken locale, the painted words' places and
# where the size field is.
# With SCREENSHOT_DIR the screenshots are saved there: screenshot.png (the fallback language's)
# and screenshot-<code>.png for each other language. Exit status 0 on success, 77 when a tool
# is missing, 1 on the first failed check.
set -uo pipefail

usage="usage: language_e2e.sh path/to/drevalo path/to/drevalo-window-texts SOURCE_DIR [SCREENSHOT_DIR]"
app=${1:?$usage}
texts=${2:?$usage}
source_dir=${3:?$usage}
keep=${4:-}
[[ -n ${DISPLAY:-} ]] || { echo "FAIL: no DISPLAY (run inside testing/x_session.sh)"; exit 1; }
x_tools="xdotool import convert compare"
source "$(dirname "$0")/../../testing/x_display.sh"
source "$(dirname "$0")/window_design.sh"
design_read "$texts"
read -r size_left size_top size_w size_h <<<"$(field_rect 0)"
read -r size_x size_y <<<"$(spot 'Text1(0)' 36 10)"
app_pid=
stop_language_app() {
    [[ -z $app_pid ]] || x_stop "$app_pid"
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
        convert "$shot" -fill black -draw \
            "rectangle $size_left,$size_top $((size_left + size_w - 1)),$((size_top + size_h - 1))" \
            "$shot.covered.png" ||
            fail "cannot cover the size field of $shot"
    done
    same_picture "$1.covered.png" "$2.covered.png"
}

# Starts the program with only the given locale settings, types the whole size just above the
# FAT32 limit, saves the window as $work/<name>.png and the fields' edit menu as
# $work/<name>-menu.png, and ends it.
run_in() {
    local name=$1
    shift
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "$@" "$app" >>"$work/app.log" 2>&1 &
    app_pid=$!
    wid=
    until_true 10 find_window || fail "$name: the window did not appear"
    xdotool windowactivate --sync "$wid" 2>/dev/null
    xdotool type --delay 40 "$size_above_limit"
    sleep 0.3
    import -window "$wid" "$work/$name.raw.png" && convert "$work/$name.raw.png" -strip "$work/$name.png" ||
        fail "$name: no screenshot"
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    xdotool mousemove $((X + size_x)) $((Y + size_y)) click 3
    popup=
    until_true 5 find_popup || fail "$name: no edit menu after a right click in the size field"
    sleep 0.3
    import -window "$popup" "$work/$name-menu.png" || fail "$name: no picture of the edit menu"
    xdotool key Escape
    x_stop "$app_pid"
    app_pid=
}

# The window's painted words against a committed background: the label and the link line.
words_of() {
    local name geometry
    for name in "${!places[@]}"; do
        geometry=${places[$name]}
        convert "$1" -crop "$geometry" +repage "$2-$name.png" || return 1
    done
}
paints_background() {
    local shot=$1 picture=$2 name
    words_of "$work/$shot.png" "$work/$shot-shown" && words_of "$source_dir/assets/$picture" "$work/$shot-file" ||
        fail "cannot crop $shot"
    for name in "${!places[@]}"; do
        same_picture "$work/$shot-shown-$name.png" "$work/$shot-file-$name.png" || return 1
    done
}

declare -A places
while IFS=$'\t' read -r name geometry; do
    places[$name]=$geometry
done < <("$texts" --painted-words)
((${#places[@]} > 0)) || fail "drevalo-window-texts names no painted words"
codes=() locales=() fallback=
declare -A locale_of background_of menu_is_own
while IFS=$'\t' read -r code locale background qt role; do
    codes+=("$code")
    locales+=("$locale")
    locale_of[$code]=$locale
    background_of[$code]=$background
    # Qt's words are its own translation's, or Qt's built-in English in the fallback language.
    [[ $qt == qt || $role == fallback ]] && menu_is_own[$code]=1
    [[ $role == fallback ]] && fallback=$code
done < <("$texts" --languages)
[[ -n $fallback ]] || fail "drevalo-window-texts names no fallback language"
unspoken=$("$texts" --unspoken-locale) || fail "the window speaks every language the test knows"

echo "- start in ${locales[*]} and $unspoken"
for code in "${codes[@]}"; do
    run_in "$code" "LANG=${locale_of[$code]}.UTF-8"
done
run_in unspoken "LANG=$unspoken.UTF-8"

echo "- each window paints its language's background"
for code in "${codes[@]}"; do
    paints_background "$code" "${background_of[$code]}" ||
        fail "the ${locale_of[$code]} window does not paint ${background_of[$code]}"
done

echo "- the edit menus are Qt's in each language, and the $unspoken desktop's is the $fallback one"
for a in "${!menu_is_own[@]}"; do
    for b in "${!menu_is_own[@]}"; do
        [[ $a < $b ]] || continue
        ! same_picture "$work/$a-menu.png" "$work/$b-menu.png" ||
            fail "the $a and $b edit menus look alike"
    done
done
same_picture "$work/$fallback-menu.png" "$work/unspoken-menu.png" ||
    fail "the $unspoken desktop's edit menu is not the $fallback one"
same_window "$work/$fallback.png" "$work/unspoken.png" ||
    fail "the $unspoken desktop's window is not the $fallback one"

if [[ -n $keep ]]; then
    mkdir -p "$keep"
    for code in "${codes[@]}"; do
        name=screenshot-$code.png
        [[ $code == "$fallback" ]] && name=screenshot.png
        cp "$work/$code.png" "$keep/$name" || fail "could not save the screenshots"
    done
    echo "  screenshots saved to $keep"
fi
echo "PASS"
