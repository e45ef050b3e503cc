# Shared by the tests that drive the program as a Wayland client of GNOME's compositor: sourced,
# not run. mutter runs nested on a private Xvfb (testing/x_display.sh), its output an 800x600 X
# window at the screen's top-left corner; xdotool's pointer and keys go to that window and
# mutter passes them on to its clients, and a picture of the X screen shows what mutter drew,
# its pointer included. With wl_compositor=weston, sway or kwin set before, weston's desktop
# shell (its X11 output, no panel), sway (wlroots' X11 output, every window floating, 1024x768)
# or Plasma's KWin (its X11 output, no Plasma shell, so a black desktop) takes mutter's place the
# same way, for what compositors do differently. sway will not run as root: run by root, it
# runs as nobody, and the runtime folder lets it in; $sway_ipc is its control socket, for
# swaymsg.
#
#   x_tools="..."; source testing/wayland_display.sh
#   wl_start_compositor       Xvfb, then the compositor on it; exports WAYLAND_DISPLAY and
#                             QT_QPA_PLATFORM=wayland, and takes the empty desktop's picture
#   wl_park_pointer           the pointer in the output's far corner, where it hides nothing
#   wl_find_window            sets wx, wy, ww, wh to the box where the screen differs from the
#                             empty desktop (pointer parked, its corner left out); false when
#                             nothing differs
#   wl_shot FILE              a picture of the screen now
#   point X Y                 the pointer to a point of the window (wx, wy: its place; X and
#                             Y times $wl_scale, the program's Qt scale factor, 1 unless set)
#   click_at X Y [BUTTON]     the pointer there, a rest, then a click (the left button unless
#                             named)
#   window_pixels X Y W H TEST
#                             how many pixels of a rectangle of the window pass an awk test of
#                             r, g and b
#   wl_light_pixels           how many pixels of the screen are light
#   wl_tooltip_box            sets tx, ty, tw, th to where a tooltip shows; false when none does
#
# What the window's own tests do with its controls there (the size read through the copy menu,
# a drag by the background) is in ui/tests/wayland_helpers.sh, beside its design table.
# x_display.sh's $work, pids, fail, until_true come with it. Programs started for the test run
# with DISPLAY unset, so nothing of theirs reaches the X server behind the compositor.

wl_compositor=${wl_compositor:-mutter}
if [[ $wl_compositor == weston ]]; then
    x_tools="Xvfb weston xdotool import convert ${x_tools:-}"
elif [[ $wl_compositor == sway ]]; then
    x_tools="Xvfb sway swaymsg xdotool import convert ${x_tools:-}"
elif [[ $wl_compositor == kwin ]]; then
    x_tools="Xvfb kwin_wayland dbus-daemon xdotool import convert ${x_tools:-}"
else
    x_tools="Xvfb mutter dbus-daemon xdotool import convert ${x_tools:-}"
fi
source "$(dirname "${BASH_SOURCE[0]}")/x_display.sh"

wl_output_w=800 wl_output_h=600
[[ $wl_compositor == sway ]] && wl_output_w=1024 wl_output_h=768

wl_shot() { import -window root "$1" 2>/dev/null; }

# A picture of the screen with the parked pointer's corner covered: its shape there changes
# (mutter 48 shows a busy one while a program starts).
wl_shot_parked() {
    import -window root "$work/parked-shot.png" 2>/dev/null &&
        convert "$work/parked-shot.png" -fill black \
            -draw "rectangle $((wl_output_w - 40)),$((wl_output_h - 40)) $wl_output_w,$wl_output_h" "$1"
}

wl_park_pointer() {
    xdotool mousemove $((wl_output_w - 1)) $((wl_output_h - 1))
}

wl_start_mutter() {
    # mutter needs a session bus; this one is its own, stopped with the rest (dbus-run-session
    # would leave its bus running when stopped). mutter says on stderr that the desktop's
    # services (gnome-session, locale1, colord) are not there, which is harmless here.
    : >"$work/bus"
    dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >"$work/dbus.log" 2>&1 &
    pids+=($!)
    until_true 10 test -s "$work/bus" || fail "no session bus for mutter"
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus") \
        mutter --nested --wayland --no-x11 --wayland-display="$WAYLAND_DISPLAY" \
        >"$work/mutter.log" 2>&1 &
    pids+=($!)
    local mutter_pid=$!
    until_true 30 sh -c "test -S '$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY' || ! kill -0 $mutter_pid" ||
        fail "mutter did not start"
    [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] || fail "mutter ended without a Wayland socket"
}

wl_start_weston() {
    printf '%s\n' '[core]' 'idle-time=0' '[shell]' 'panel-position=none' \
        'background-color=0xff204060' 'locking=false' 'animation=none' >"$work/weston.ini"
    weston --backend=x11-backend.so --width=$wl_output_w --height=$wl_output_h \
        --socket="$WAYLAND_DISPLAY" --config="$work/weston.ini" >"$work/weston.log" 2>&1 &
    pids+=($!)
    local weston_pid=$!
    until_true 30 sh -c "test -S '$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY' || ! kill -0 $weston_pid" ||
        fail "weston did not start"
    [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] || fail "weston ended without a Wayland socket"
    # weston's X11 output follows the pointer by its moves from where it came in: it must come
    # in once, or weston's pointer stays off xdotool's by the first warp.
    xdotool mousemove $((wl_output_w + 50)) $((wl_output_h + 50))
    sleep 0.2
}

wl_start_sway() {
    printf '%s\n' 'output * bg #204060 solid_color' 'default_border none' \
        'focus_follows_mouse no' 'for_window [app_id=".*"] floating enable' >"$work/sway.conf"
    local as_user=()
    if ((EUID == 0)); then
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
        chmod 711 "$work"
        mkdir -m 700 "$work/sway-runtime"
        chown nobody:nogroup "$work/sway-runtime"
        chmod 644 "$work/sway.conf"
        export XDG_RUNTIME_DIR=$work/sway-runtime
    fi
    WLR_BACKENDS=x11 WLR_RENDERER=pixman WLR_X11_OUTPUTS=1 "${as_user[@]}" \
        sway --config "$work/sway.conf" >"$work/sway.log" 2>&1 &
    pids+=($!)
    local sway_pid=$!
    # sway names its socket itself, the first free wayland-N.
    sway_socket() { compgen -G "$XDG_RUNTIME_DIR/wayland-[0-9]" >/dev/null || ! kill -0 "$sway_pid"; }
    until_true 30 sway_socket || fail "sway did not start"
    local socket
    socket=$(compgen -G "$XDG_RUNTIME_DIR/wayland-[0-9]" | head -n1)
    [[ -S $socket ]] || fail "sway ended without a Wayland socket: $(tail -n 3 "$work/sway.log")"
    WAYLAND_DISPLAY=${socket##*/}
    sway_ipc=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*" | head -n1)
}

wl_start_kwin() {
    : >"$work/bus"
    dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >"$work/dbus.log" 2>&1 &
    pids+=($!)
    until_true 10 test -s "$work/bus" || fail "no session bus for KWin"
    # Debian's kwin_wayland carries a file capability (to raise its own limits) that a process
    # in a container may not be granted, so that exec fails; a copy carries none. Its settings
    # go to a folder of the test's own.
    cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
    mkdir -p "$work/kwin-config"
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus") XDG_CONFIG_HOME="$work/kwin-config" \
        KWIN_COMPOSE=Q "$work/kwin_wayland" --x11-display "$DISPLAY" --socket "$WAYLAND_DISPLAY" \
        --no-lockscreen --width $wl_output_w --height $wl_output_h >"$work/kwin.log" 2>&1 &
    pids+=($!)
    local kwin_pid=$!
    until_true 30 sh -c "test -S '$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY' || ! kill -0 $kwin_pid" ||
        fail "KWin did not start"
    [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] || fail "KWin ended without a Wayland socket"
}

wl_start_compositor() {
    x_start_server 1024x768x24
    # x_start_server gave a private XDG_RUNTIME_DIR ($work, mode 700): the socket goes there.
    export WAYLAND_DISPLAY=wayland-drevalo
    "wl_start_$wl_compositor"
    export WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=wayland
    # The desktop as it is with nothing on it, once the compositor has drawn it: two
    # pictures a moment apart that agree.
    wl_park_pointer
    wl_desktop_settled() {
        wl_shot_parked "$work/desktop.png" || return 1
        [[ -f $work/desktop-before.png ]] &&
            [[ $(compare -metric AE "$work/desktop-before.png" "$work/desktop.png" null: 2>&1) == 0 ]] &&
            { [[ $wl_compositor == kwin ]] || # its desktop is black
                [[ $(convert "$work/desktop.png" -crop 1x1+400+300 -format '%[fx:r+g+b>0]' info:-) == 1 ]]; } &&
            return 0
        cp "$work/desktop.png" "$work/desktop-before.png"
        sleep 0.2
        return 1
    }
    until_true 20 wl_desktop_settled || fail "$wl_compositor drew no desktop"
    # A mutter just started passes no pointer motion on to its clients until it has seen a
    # button: one click on the empty desktop.
    xdotool mousemove 400 300 click 1
    sleep 0.3
    wl_park_pointer
}

wl_find_window() {
    wl_park_pointer
    local box
    wl_shot_parked "$work/now.png" || return 1
    # What the window hides of the desktop differs by far more than a tenth; the shadow mutter
    # draws around it by less. The desktop is read as colour: KWin's black one is saved grey,
    # and ImageMagick 7 would take the difference in grey from the red alone.
    box=$(convert "$work/desktop.png" -colorspace sRGB "$work/now.png" -compose difference \
        -composite -colorspace gray -threshold 10% -format '%@' info:- 2>/dev/null)
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    ww=${BASH_REMATCH[1]} wh=${BASH_REMATCH[2]} wx=${BASH_REMATCH[3]} wy=${BASH_REMATCH[4]}
    # KWin's black desktop hides the window's black outline, a pixel wide.
    if [[ $wl_compositor == kwin ]]; then
        ww=$((ww + 2)) wh=$((wh + 2)) wx=$((wx - 1)) wy=$((wy - 1))
    fi
    ((ww > 1 && wh > 1))
}

point() { xdotool mousemove $((wx + $1 * ${wl_scale:-1})) $((wy + $2 * ${wl_scale:-1})); }
# The pointer rests before the click: mutter passes a click to the window under the pointer as
# it knows it, so the move must have reached it first.
click_at() { point "$1" "$2" && sleep 0.2 && xdotool click "${3:-1}"; }

window_pixels() {
    import -window root -crop "${3}x${4}+$((wx + $1))+$((wy + $2))" -depth 8 txt:- 2>/dev/null |
        awk -v FS='[(),]+' 'NR > 1 { r = $3; g = $4; b = $5; if ('"$5"') n++ } END { print n + 0 }'
}

# wl_tooltip_box: sets tx, ty, tw, th to the box of the screen in a tooltip's colour (Qt's
# ToolTipBase); false when none shows.
wl_tooltip_box() {
    local box
    box=$(import -window root png:- 2>/dev/null |
        convert - -fill black +opaque '#FFFFDC' -format '%@' info:- 2>/dev/null)
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    tw=${BASH_REMATCH[1]} th=${BASH_REMATCH[2]} tx=${BASH_REMATCH[3]} ty=${BASH_REMATCH[4]}
    ((tw > 10 && th > 10))
}

# How many pixels of the screen are light (r, g and b above 200): a menu adds thousands.
wl_light_pixels() {
    import -window root -depth 8 png:- 2>/dev/null |
        convert - -channel RGB -threshold 78.4% -separate -evaluate-sequence min \
            -format '%[fx:round(mean * w * h)]' info:-
}
