#!/usr/bin/env bash
# A clipboard owner that never answers (wl-copy, stopped once it owns the selection), and the
# window beside it as a Wayland client of mutter (testing/wayland_display.sh): Shift+Insert and
# a middle click in the size field paste nothing and print nothing, and the window goes on
# taking keys; with the owner answering they paste as before.
#
#   wayland_hung_clipboard_test.sh path/to/drevalo SOURCE_DIR
#
# Exit status 0 on success, 77 when a tool is missing, 1 on the first failed check.
set -uo pipefail

usage="usage: wayland_hung_clipboard_test.sh path/to/drevalo SOURCE_DIR"
app=${1:?$usage}
source_dir=${2:?$usage}
x_deadline=$((SECONDS + 100))
x_tools="wl-copy wl-paste"
source "$source_dir/testing/wayland_display.sh"

wl_start_compositor

owner=
stop_owner() { [[ -n $owner ]] && kill -CONT "$owner" 2>/dev/null && kill "$owner" 2>/dev/null; owner=; }
trap 'stop_owner; x_cleanup' EXIT
# own TEXT [--primary] [hung]: wl-copy takes the selection with TEXT; "hung" stops it then.
# wl-copy and wl-paste each take the selection from a surface of their own, which needs the
# focus: a wl-paste started while wl-copy waits for it keeps it from taking the selection, so
# wl-copy is given time alone, and another try.
own() {
    local paste=(timeout 2 wl-paste --no-newline ${2:+"$2"}) try
    for try in 1 2 3 4 5; do
        stop_owner
        printf %s "$1" | wl-copy --foreground ${2:+"$2"} &
        owner=$!
        sleep 0.5
        [[ $("${paste[@]}" 2>/dev/null) == "$1" ]] && break
        ((try < 5)) || fail "wl-copy did not take the ${2:-clipboard} with $1"
    done
    [[ ${3:-} == hung ]] && kill -STOP "$owner"
}

app_pid=
start_app() {
    env -u DISPLAY "$app" >>"$work/app.log" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
    shown() { wl_find_window && ((ww == 320 && wh == 240)); }
    until_true 15 shown || fail "the window did not appear"
}
stop_app() { kill "$app_pid" && wait "$app_pid" 2>/dev/null; wl_park_pointer; }
point() { xdotool mousemove $((wx + $1)) $((wy + $2)); }
size_is() {
    # The size through the copy menu's first item: the window takes the clipboard for it.
    point 20 195 && sleep 0.2 && xdotool click 1 && sleep 0.4 &&
        point 40 237 && sleep 0.2 && xdotool click 1 || return 1
    local try
    for try in 1 2 3 4 5; do
        sleep 0.3
        [[ $(timeout 2 wl-paste --no-newline 2>/dev/null) == "$1" ]] && return 0
    done
    return 1
}

# How each paste is made, and which selection it reads.
for made in "Shift+Insert;" "a middle click;--primary"; do
    how=${made%%;*} selection=${made#*;}
    paste_now() {
        point 100 69
        sleep 0.2
        if [[ $how == Shift+Insert ]]; then
            xdotool click 1 key shift+Insert
        else
            xdotool click 2
        fi
    }
    echo "- $how from an owner that answers pastes"
    own 42 "$selection"
    start_app
    paste_now
    size_is 42 || fail "$how pasted '$(timeout 2 wl-paste --no-newline)', not 42"
    stop_app

    echo "- $how from an owner that never answers pastes nothing, twice, and prints nothing"
    own 17 "$selection" hung
    start_app
    paste_now
    paste_now
    point 100 69
    xdotool type --delay 40 5
    size_is 5 || fail "after $how from a hung owner the size is '$(timeout 2 wl-paste --no-newline)', not 5"
    stop_app
    stop_owner
done

# Qt 6.8 notes focus changes of its text input on stderr; of the clipboard nothing may show.
if grep -qi 'clipboard\|dataoffer' "$work/app.log"; then
    fail "the program printed: $(grep -i 'clipboard\|dataoffer' "$work/app.log" | head -n 4)"
fi
echo PASS
