#!/usr/bin/env bash
# The window at Qt scale factors below, at and above 1, on a real X server: each must be the
# 320x240 window scaled, drawn whole and in proportion. A screenshot at each scale, brought back
# to 320x240, must match the one at scale 1 (background, buttons with their captions, the typed
# size and its results); so must the FAT32 field on its own, where the digits are.
#
#   scale_factors_test.sh path/to/drevalo [keep-folder]
set -uo pipefail
app=${1:?usage: scale_factors_test.sh path/to/drevalo [keep-folder]}
keep=${2:-}
x_tools="convert compare"
source "$(dirname "$0")/window_helpers.sh"

# Reddish: at small scales the red digits blend with the white field.
red='r > 160 && r - g > 70 && r - b > 70'
# Root-mean-square difference of two pictures, 0 (same) to 1.
difference() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'; }

shoot() {
    local scale=$1 out=$2
    start_app QT_SCALE_FACTOR="$scale" "$app"
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    xdotool type --delay 30 64
    read_geometry
    # The FAT32 field (64,103 81x21 at scale 1) shows 65788 in red once the typing is through.
    local fx fy fw fh
    fx=$(awk -v s="$scale" 'BEGIN { printf "%d", 64 * s }')
    fy=$(awk -v s="$scale" 'BEGIN { printf "%d", 103 * s }')
    fw=$(awk -v s="$scale" 'BEGIN { printf "%d", 81 * s }')
    fh=$(awk -v s="$scale" 'BEGIN { printf "%d", 21 * s }')
    typed() {
        import -window "$wid" "$out" 2>/dev/null &&
            (($(count_pixels "$out" "$fx" "$fy" "$fw" "$fh" "$red") >= 3))
    }
    until_true 5 typed || echo "  scale $scale: no red FAT32 value after typing 64"
    sleep 0.3 # the caret and any late repaint settle
    import -window "$wid" "$out" || fail "no screenshot at scale $scale"
    stop_app
}

shoot 1 "$work/1.png"
convert "$work/1.png" -crop 81x21+64+103 +repage "$work/field-1.png"
failures=0
for scale in 0.5 0.75 1.25 1.5 2 3; do
    shoot "$scale" "$work/$scale.png"
    want=$(awk -v s="$scale" 'BEGIN { printf "%dx%d", 320 * s + 0.5, 240 * s + 0.5 }')
    [[ ${ww}x$wh == "$want" ]] || { echo "FAIL: scale $scale: window ${ww}x$wh, not $want"; failures=1; }
    convert "$work/$scale.png" -resize '320x240!' "$work/back-$scale.png"
    convert "$work/back-$scale.png" -crop 81x21+64+103 +repage "$work/field-$scale.png"
    whole=$(difference "$work/back-$scale.png" "$work/1.png")
    field=$(difference "$work/field-$scale.png" "$work/field-1.png")
    echo "scale $scale: ${ww}x$wh, difference from scale 1: window $whole, FAT32 field $field"
    # Resampling and font hinting at each scale differ by up to about 0.12; a cropped
    # background or blank buttons differ by 0.4.
    awk -v w="$whole" -v f="$field" 'BEGIN { exit !(w < 0.2 && f < 0.2) }' ||
        { echo "FAIL: scale $scale is not the window scaled"; failures=1; }
done
[[ -n $keep ]] && mkdir -p "$keep" && cp "$work"/*.png "$keep"/
((failures == 0)) && echo PASS
exit "$failures"
