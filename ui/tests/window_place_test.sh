#!/usr/bin/env bash
# Where the window opens on a real X server under a window manager: centred on its screen when
# it fits; on a screen too small for it (or at a scale that makes it so) its top-left corner
# stays on the screen, so close, minimize and copy are within reach, never centred at negative
# coordinates. Each axis on its own: a window as wide as fits but too tall is centred across.
#
#   window_place_test.sh path/to/drevalo SCREEN SCALE X,Y
#   e.g. window_place_test.sh build/drevalo 200x150 1 0,0
set -uo pipefail
app=${1:?usage: window_place_test.sh path/to/drevalo SCREEN SCALE X,Y}
x_screen=${2:?}x24 scale=${3:?} want=${4:?}
x_tools="openbox xprop"
source "$(dirname "$0")/window_helpers.sh"

x_start_openbox

start_app QT_SCALE_FACTOR="$scale" "$app"
wait_mapped
# The window manager has the last word on the place: polled until the window is there.
placed() { read_geometry; [[ $wx,$wy == "$want" ]]; }
until_true 5 placed
echo "screen $x_screen, scale $scale: window ${ww}x$wh at $wx,$wy"
[[ $wx,$wy == "$want" ]] || fail "window at $wx,$wy, not $want"
echo PASS
