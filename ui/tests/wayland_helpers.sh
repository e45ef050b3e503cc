# Sourced by the window's tests on a Wayland compositor: the compositor nested on a private Xvfb
# (testing/wayland_display.sh, which takes x_tools and wl_compositor as set before), the window's
# design table (window_design.sh: design_read, then rect, centre, spot, tab_stops, the FAT32
# limit ...), and what those tests do with the window's controls:
#
#   wl_copied_size            the size as the copy menu's first item puts it on the clipboard;
#                             nothing when the menu did not open or close
#   wl_drag_background BUTTON DX DY
#                             drags the window's background from $background_spot (wx, wy: the
#                             window's place) by DX,DY in small steps with a button, released

x_tools="md5sum ${x_tools:-}"
source "$(dirname "${BASH_SOURCE[0]}")/../../testing/wayland_display.sh"
source "$(dirname "${BASH_SOURCE[0]}")/window_design.sh"

wl_drag_background() {
    local button=$1 dx=$2 dy=$3 x y i
    read -r x y <<<"$background_spot"
    point "$x" "$y"
    sleep 0.2
    xdotool mousedown "$button"
    for i in 1 2 3 4 5 6; do
        sleep 0.05
        point $((x + dx * i / 6)) $((y + dy * i / 6))
    done
    sleep 0.1
    xdotool mouseup "$button"
    sleep 0.2
}

# The copy menu is waited for wherever the compositor put it (a scaled window's menu may not
# fit below the button), its first item chosen with the keys, and the clipboard read once the
# menu has gone: fixed pauses lose the race on a busy machine. The screen's light pixels are
# counted with the window raised (a click in the size field: another window over it would hide
# some of them until the click on the copy button) and the pointer away from it (its buttons'
# tooltips are light too). The menu adds 8600 at scale 1, a tooltip at scale 2 2200.
wl_copied_size() {
    local before
    click_at $(spot 'Text1(0)' 36 10)
    wl_park_pointer
    sleep 0.2
    before=$(wl_light_pixels)
    copy_menu_shown() { (($(wl_light_pixels) > before + 3000)); }
    copy_menu_gone() { (($(wl_light_pixels) < before + 1000)); }
    click_at $(spot iButton13 4 3)
    until_true 5 copy_menu_shown || { echo "  (the copy menu did not show)" >&2 && return 1; }
    wl_park_pointer
    xdotool key Down Return
    until_true 5 copy_menu_gone || { echo "  (the copy menu did not close)" >&2 && return 1; }
    timeout 2 wl-paste --no-newline 2>/dev/null
}
