#!/usr/bin/env bash
# Dragging the window's background with each button on a Wayland compositor
# (testing/wayland_display.sh): the window goes where the pointer took it with every button the
# compositor ends its move for at the release, and stays put with any other, the next drag or
# click working as ever. On weston and sway, which end a move once the buttons are up, every
# button moves it; on GNOME's mutter set to resize with the right button (GNOME's
# resize-with-right-button, through GSettings' keyfile backend for mutter and the program
# alike), the left and the right one do, the middle one not (desktop/desktop.h says why). The
# other Wayland tests run mutter as GNOME ships it: the left and the middle button.
#
#   wayland_drag_test.sh path/to/drevalo path/to/drevalo-window-texts SOURCE_DIR
#                        weston|sway|gnome-right-resize
#
# drevalo-window-texts tells where the controls are. Exit status 0 on success, 77 when a tool
# is missing, 1 on the first failed check.
set -uo pipefail

usage="usage: wayland_drag_test.sh path/to/drevalo path/to/drevalo-window-texts SOURCE_DIR weston|sway|gnome-right-resize"
app=${1:?$usage}
texts=${2:?$usage}
source_dir=${3:?$usage}
desktop=${4:?$usage}
x_deadline=$((SECONDS + 100))
case $desktop in
weston | sway)
    wl_compositor=$desktop
    drags=("3 60 30" "3 -40 50" "1 50 -30" "2 -60 -40")
    ;;
gnome-right-resize)
    wl_compositor=mutter
    drags=("3 60 30" "2 -60 -40" "1 50 -30" "3 -40 50")
    stays=2
    ;;
*) echo "$usage" >&2 && exit 2 ;;
esac
source "$source_dir/ui/tests/wayland_helpers.sh"
design_read "$texts"

if [[ $desktop == gnome-right-resize ]]; then
    export GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME=$work/config
    mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
    printf '%s\n' '[org/gnome/desktop/wm/preferences]' 'resize-with-right-button=true' \
        >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
fi
wl_start_compositor

env -u DISPLAY "$app" >"$work/app.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
shown() { wl_find_window && ((ww == 320 && wh == 240)); }
until_true 15 shown || fail "the window did not appear"

for drag in "${drags[@]}"; do
    read -r button dx dy <<<"$drag"
    from_x=$wx from_y=$wy
    if [[ $button == "${stays:-}" ]]; then
        echo "- button $button leaves the window where it is"
        wl_drag_background "$button" "$dx" "$dy"
        sleep 0.5
        to_x=$from_x to_y=$from_y
    else
        echo "- button $button drags the window by $dx,$dy"
        wl_drag_background "$button" "$dx" "$dy"
        to_x=$((from_x + dx)) to_y=$((from_y + dy))
    fi
    there() { wl_find_window && ((wx == to_x && wy == to_y)); }
    until_true 5 there || fail "the window is at $wx,$wy, not $to_x,$to_y"
done
# Once the move is over the pointer is the window's again: a click on close ends it.
point $(centre iButton1)
sleep 0.2
xdotool click 1
until_true 5 app_ended || fail "the program still runs after the close button"
((app_rc == 0)) || fail "exit status $app_rc after the close button"
echo PASS
