#!/usr/bin/env bash
# The window at Qt scale factors below, at and above 1, on a real X server: each must be the
# 320x240 window scaled, drawn whole and in proportion. A screenshot at each scale, brought back
# to 320x240, must match the one at scale 1 (background, buttons with their captions, the typed
# size and its results); so must the FAT32 field on its own, where the digits are.
#
#   scale_factors_test.sh path/to/drevalo path/to/drevalo-window-texts [keep-folder]
#
# drevalo-window-texts tells where the fields are.
set -uo pipefail
usage="usage: scale_factors_test.sh path/to/drevalo path/to/drevalo-window-texts [keep-folder]"
app=${1:?$usage}
texts=${2:?$usage}
keep=${3:-}
x_tools="convert compare"
source "$(dirname "$0")/window_helpers.sh"
design_read "$texts"

# Root-mean-square difference of two pictures, 0 (same) to 1.
difference() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'; }
# The FAT32 field at scale 1, as ImageMagick crops it.
read -r fx fy fw fh <<<"$(field_rect 1)"
fat32_crop=${fw}x$fh+$fx+$fy

# Types 64 a digit at a time, each once the window has shown the one before: the NTFS value
# changes with every digit the window takes.
shoot() {
    local scale=$1 out=$2 digit before
    start_app QT_SCALE_FACTOR="$scale" "$app"
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    read_geometry
    until_true 5 field_blank 2 "$scale" || fail "scale $scale: the window shows no empty NTFS field"
    for digit in 6 4; do
        before=$(field_shot 2 "$scale")
        xdotool type "$digit"
        took() { field_differs 2 "$before" "$scale"; }
        until_true 5 took || fail "scale $scale: the window took no $digit of 64: the NTFS value did not change"
    done
    sleep 0.3 # the caret and any late repaint settle
    import -window "$wid" "$out" || fail "no screenshot at scale $scale"
    stop_app
}

shoot 1 "$work/1.png"
convert "$work/1.png" -crop "$fat32_crop" +repage "$work/field-1.png"
failures=0
for scale in 0.5 0.75 1.25 1.5 2 3; do
    shoot "$scale" "$work/$scale.png"
    want=$(awk -v s="$scale" 'BEGIN { printf "%dx%d", 320 * s + 0.5, 240 * s + 0.5 }')
    [[ ${ww}x$wh == "$want" ]] || { echo "FAIL: scale $scale: window ${ww}x$wh, not $want"; failures=1; }
    convert "$work/$scale.png" -resize '320x240!' "$work/back-$scale.png"
    convert "$work/back-$scale.png" -crop "$fat32_crop" +repage "$work/field-$scale.png"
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
