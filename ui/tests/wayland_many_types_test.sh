#!/usr/bin/env bash
# A clipboard offered in thousands of types (desktop/tests/wayland_clipboard_owner --types), the
# window a Wayland client of sway (testing/wayland_display.sh). The compositor sends a client
# one message per type for each data device it has, and a client whose connection cannot take
# them all is cut off ("The Wayland connection broke"). The bare Qt window (bench's baseline),
# with Qt's one device, is the control: where it lives on, the window must too. A paste of
# such a clipboard does nothing (reading it would have the compositor send every type once
# more); an ordinary one pastes from the clipboard and from the primary selection.
#
#   wayland_many_types_test.sh path/to/drevalo path/to/drevalo-window-texts SOURCE_DIR
#                              path/to/wayland_clipboard_owner path/to/drevalo-baseline
#                              [mutter|sway] [TYPES]
#
# drevalo-window-texts tells where the controls are. Exit status 0 on success, 77 when a tool
# is missing, 1 on the first failed check.
set -uo pipefail

usage="usage: wayland_many_types_test.sh path/to/drevalo path/to/drevalo-window-texts SOURCE_DIR path/to/wayland_clipboard_owner path/to/drevalo-baseline [mutter|sway] [TYPES]"
app=${1:?$usage}
texts=${2:?$usage}
source_dir=${3:?$usage}
owner_program=${4:?$usage}
bare=${5:?$usage}
wl_compositor=${6:-sway}
types=${7:-5000}
x_deadline=$((SECONDS + 110))
x_tools="wl-paste"
source "$source_dir/ui/tests/wayland_helpers.sh"
design_read "$texts"

wl_start_compositor

read -r size_x size_y <<<"$(spot 'Text1(0)' 36 10)"
alive() { kill -0 "$1" 2>/dev/null && [[ $(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) != Z ]]; }
# own TEXT [PID]: an owner takes the clipboard with TEXT in $types types besides the text types;
# fails (status 1) when it could not and the window PID has ended meanwhile.
owner_pid=
own() {
    [[ -n $owner_pid ]] && x_stop "$owner_pid"
    "$owner_program" --types "$types" text "$1" >"$work/owner.out" 2>"$work/owner.log" &
    owner_pid=$!
    pids+=("$owner_pid")
    until_true 30 grep -q "owner ready" "$work/owner.out" && return
    # A client cut off by the flood of types drops the keyboard focus the owner's take needs.
    [[ -n ${2:-} ]] && ! alive "$2" && return 1
    fail "the owner did not start: $(tail -n 3 "$work/owner.log")"
}
bare_died() {
    echo "SKIP: the bare Qt window itself died at $types types: $(head -c 300 "$work/bare.log")"
    exit 77
}

echo "- the bare Qt window beside a clipboard of $types types"
env -u DISPLAY "$bare" >"$work/bare.log" 2>&1 &
bare_pid=$!
pids+=("$bare_pid")
until_true 15 wl_find_window || fail "the bare window did not appear"
own 1 "$bare_pid" || bare_died
xdotool mousemove $((wx + 20)) $((wy + 20)) click 1 # the focus back: the offer reaches it
sleep 2
alive "$bare_pid" || bare_died
echo "  it lives on"
x_stop "$bare_pid"
x_stop "$owner_pid"
owner_pid=
until_true 10 sh -c '! kill -0 '"$bare_pid"' 2>/dev/null' || fail "the bare window did not end"

echo "- the window beside it lives on; a paste of it does nothing; an ordinary one pastes"
env -u DISPLAY "$app" >"$work/app.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
shown() { wl_find_window && ((ww == 320 && wh == 240)); }
until_true 15 shown || fail "the window did not appear"
click_at "$size_x" "$size_y"
xdotool type --delay 40 3
own 42 "$app_pid" || fail "the window ended as the owner took the clipboard: $(head -c 400 "$work/app.log")"
click_at "$size_x" "$size_y"
sleep 2
alive "$app_pid" || fail "the window ended: $(head -c 400 "$work/app.log")"
point "$size_x" "$size_y"
xdotool key shift+Insert
sleep 0.5
alive "$app_pid" || fail "the window ended at the paste: $(head -c 400 "$work/app.log")"
text=$(wl_copied_size)
[[ $text == 3 ]] || fail "the size field holds '$text', not the 3 typed: the pastes changed it"
types=0 own 42
click_at "$size_x" "$size_y"
xdotool key shift+Insert
click_at $(spot 'Text1(0)' 76 10) 2 # the primary selection
sleep 0.5
text=$(wl_copied_size)
[[ $text == 34242 ]] || fail "the size field holds '$text', not 34242 after the two pastes"
# Run by root, sway's runtime folder is nobody's, which Qt notes; anything else is the program's.
if grep -v '^QStandardPaths: runtime directory' "$work/app.log" | grep -q .; then
    fail "the program printed: $(head -n 4 "$work/app.log")"
fi
echo PASS
