#!/usr/bin/env bash
# Starts the window on its own Xvfb display at a Qt scale factor and checks the window's size
# in device pixels, and that its WM_CLASS matches the desktop entry (so that X11 desktops show
# the entry's icon and name for it). With SHOT set, also types a size and saves a picture of
# the window there.
# Usage: hidpi_window.sh DREVALO DESKTOP_ENTRY SCALE WIDTH HEIGHT [SHOT]
set -uo pipefail
drevalo=$1 entry=$2 scale=$3 want_w=$4 want_h=$5 shot=${6:-}

x_tools="xdotool xwininfo xprop${shot:+ import convert}"
source "$(dirname "$0")/../../testing/x_display.sh"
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
    xdotool type --delay 50 64
    # 64 GB is above the FAT32 limit: the picture is taken once the FAT32 value shows in red.
    # The FAT32 field (64,103 81x21) in device pixels.
    field=$(awk -v s="$scale" 'BEGIN { printf "%dx%d+%d+%d", 81 * s, 21 * s, 64 * s, 103 * s }')
    fat32_red() {
        import -window "$wid" "$work/shot.png" 2>/dev/null &&
            convert "$work/shot.png" -crop "$field" -depth 8 txt:- 2>/dev/null |
            awk -v FS='[(),]+' 'NR > 1 && $3 > 180 && $4 < 80 && $5 < 80 { n++ }
                END { exit n < 20 }'
    }
    until_true 10 fat32_red || fail "no red FAT32 value after typing 64"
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
