#!/usr/bin/env bash
# Starts the window on its own Xvfb display at a Qt scale factor and checks the window's size
# in device pixels, and that its WM_CLASS matches the desktop entry (so that X11 desktops show
# the entry's icon and name for it). With SHOT set, also types a size and saves a picture of
# the window there; drevalo-window-texts tells where the FAT32 field is and the FAT32 limit.
# Usage: hidpi_window.sh DREVALO WINDOW_TEXTS DESKTOP_ENTRY SCALE WIDTH HEIGHT [SHOT]
set -uo pipefail
drevalo=$1 texts=$2 entry=$3 scale=$4 want_w=$5 want_h=$6 shot=${7:-}

x_tools="xdotool xwininfo xprop${shot:+ import convert}"
source "$(dirname "$0")/../../testing/x_display.sh"
source "$(dirname "$0")/../../ui/tests/window_design.sh"
design_read "$texts"
x_start_server 1920x1080x24

# Only our scale factor: no screen or desktop scaling from the calling environment.
env -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR -u QT_FONT_DPI \
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" "$drevalo" >"$work/drevalo.log" 2>&1 &
pids+=($!)

until_true 30 find_window || {
    echo "FAIL: no visible window named 'Drevalo 2.0' appeared"
    cat "$work/drevalo.log"
    exit 1
}
info=$(xwininfo -id "$wid")
width=$(sed -n 's/^ *Width: //p' <<< "$info")
height=$(sed -n 's/^ *Height: //p' <<< "$info")
echo "scale $scale: window $wid is ${width}x${height} device pixels"

if [[ -n "$shot" ]]; then
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    # Twice the FAT32 limit, above it: the picture is taken once the FAT32 value shows in red.
    size=$((size_at_limit * 2))
    xdotool type --delay 50 "$size"
    read -r fx fy fw fh <<<"$(scaled $(field_rect 1) "$scale")" # in device pixels
    field=${fw}x$fh+$fx+$fy
    fat32_red() {
        import -window "$wid" "$work/shot.png" 2>/dev/null &&
            convert "$work/shot.png" -crop "$field" -depth 8 txt:- 2>/dev/null |
            awk -v FS='[(),]+' 'NR > 1 && $3 > 180 && $4 < 80 && $5 < 80 { n++ }
                END { exit n < 20 }'
    }
    until_true 10 fat32_red || fail "no red FAT32 value after typing $size"
    cp "$work/shot.png" "$shot"
    echo "picture saved to $shot"
fi

failures=0
if [[ "$width" != "$want_w" || "$height" != "$want_h" ]]; then
    echo "FAIL: expected ${want_w}x${want_h}"
    failures=1
fi
wm_class=$(xprop -id "$wid" WM_CLASS)
startup_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
if [[ -z "$startup_class" || "$wm_class" != *"\"$startup_class\""* ]]; then
    echo "FAIL: $wm_class does not name the desktop entry's StartupWMClass '$startup_class'"
    failures=1
fi
exit "$failures"
