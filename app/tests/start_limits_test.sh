#!/usr/bin/env bash
# Starts that cannot give a usable window, on real X servers: a scale factor Qt cannot lay out
# at (QT_SCALE_FACTOR, or a screen's in QT_SCREEN_SCALE_FACTORS), an Xft.dpi in the X resources (or QT_FONT_DPI) too small to read or too large to draw, an
# 8-bit colour screen, an address-space limit too tight for Qt's threads. Each must end
# at once (not wait for ever) with one line on standard error and exit status 1; a limit loose
# enough shows the window.
#
#   start_limits_test.sh path/to/drevalo [1 when built with the sanitizers]
set -uo pipefail
app=${1:?usage: start_limits_test.sh path/to/drevalo [sanitized]}
sanitized=${2:-0}
x_tools="xdotool xrdb"
source "$(dirname "$0")/../../testing/x_display.sh"

x_start_server 320x240x8
eight_bit=$DISPLAY
x_start_server 640x480x24

failures=0
check() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run NAME WANT COMMAND...: COMMAND must end within 20 s, status 1, nothing on standard output
# and one line on standard error that contains WANT.
run() {
    local name=$1 want=$2 status lines
    shift 2
    timeout 20 "$@" >"$work/out" 2>"$work/err"
    status=$?
    ((status != 124)) || { check "$name: still waiting after 20 s"; return; }
    [[ $status -eq 1 ]] || check "$name: exit status $status, not 1"
    [[ ! -s $work/out ]] || check "$name: wrote to standard output: $(cat "$work/out")"
    lines=$(wc -l <"$work/err")
    [[ $lines -eq 1 ]] || check "$name: $lines lines on standard error, not one: $(head -c 600 "$work/err")"
    grep -qF -- "$want" "$work/err" || check "$name: the line does not say \"$want\": $(cat "$work/err")"
}

for scale in 0 nan 1e-9 1e9 -2 inf; do
    run "QT_SCALE_FACTOR=$scale" "QT_SCALE_FACTOR=$scale cannot be drawn" \
        env QT_SCALE_FACTOR="$scale" "$app"
done
# A screen's own factor multiplies QT_SCALE_FACTOR's: at 20 Qt opened a window of 6400 × 4800
# (185 MB), at 100 it crashed, at 1e5 the window was 32767 × 32767, at 1e9, inf or 0.001 none
# came. Qt skips what is no number or not above 0 (nan, 0, -3): those start at scale 1.
for factors in 1e5 1e9 100 20 inf 0.001 "2;1e5" "XVFB-0=50"; do
    run "QT_SCREEN_SCALE_FACTORS=$factors" "QT_SCREEN_SCALE_FACTORS=$factors cannot be drawn" \
        env QT_SCREEN_SCALE_FACTORS="$factors" "$app"
done
run "QT_SCALE_FACTOR=4 with QT_SCREEN_SCALE_FACTORS=3" "each factor times QT_SCALE_FACTOR" \
    env QT_SCALE_FACTOR=4 QT_SCREEN_SCALE_FACTORS=3 "$app"
run "8-bit colour" "8-bit colour" env DISPLAY="$eight_bit" "$app"

# shows_at SIZE NAME COMMAND...: COMMAND shows a window of SIZE (WIDTHxHEIGHT), then is ended.
shows_at() {
    local size=$1 name=$2 pid
    shift 2
    "$@" >"$work/out" 2>"$work/err" &
    pid=$!
    pids+=("$pid")
    wid=
    if until_true 20 find_window; then
        eval "$(xdotool getwindowgeometry --shell "$wid")"
        [[ ${WIDTH}x$HEIGHT == "$size" ]] || check "$name: a window of ${WIDTH}x$HEIGHT, not $size"
    else
        check "$name: no window"
    fi
    x_stop "$pid"
}
for shown in "nan 320x240" "0 320x240" "-3 320x240" "2 640x480" "2;1 640x480"; do
    read -r factors size <<<"$shown"
    shows_at "$size" "QT_SCREEN_SCALE_FACTORS=$factors" env QT_SCREEN_SCALE_FACTORS="$factors" "$app"
done

# The scale Qt takes from the X resources' dots per inch: too small to read, too large to draw
# (at 1e5 Qt waited for good), refused; 96 and 192 show the window at scale 1 and 2.
for dpi in 1 10 1e5 1e9; do
    echo "Xft.dpi: $dpi" | xrdb -override -
    run "Xft.dpi $dpi" "Xft.dpi $dpi in the X resources (xrdb) cannot be drawn" "$app"
done
for shown in "96 320x240" "192 640x480"; do
    read -r dpi size <<<"$shown"
    echo "Xft.dpi: $dpi" | xrdb -override -
    shows_at "$size" "Xft.dpi $dpi" "$app"
done
xrdb -remove
run "QT_FONT_DPI=10000" "QT_FONT_DPI=10000 cannot be drawn" env QT_FONT_DPI=10000 "$app"

# Address-space limits too tight for a start: one line before Qt is started (within it, Qt
# waited for good on a thread it could not start, or on the accessibility bus). A loose one
# starts the window, which is then closed.
limits=(90000 110000 200000)
loose=2000000 # far above the floor
if ((sanitized)); then
    # AddressSanitizer reserves terabytes of address space: no limit lets it start.
    echo "- address-space limits: not tried, the sanitizers cannot run under one"
    limits=()
    loose=
fi
for limit in "${limits[@]}"; do
    run "ulimit -v $limit" "an address-space limit of $limit KiB (ulimit -v) is too small" \
        bash -c 'ulimit -v "$1" && exec "$2"' - "$limit" "$app"
done
if [[ -n $loose ]]; then
    (
        ulimit -v "$loose"
        exec "$app"
    ) >"$work/out" 2>"$work/err" &
    pids+=($!)
    until_true 20 find_window || check "ulimit -v $loose: no window"
    [[ ! -s $work/err ]] || check "ulimit -v $loose: wrote on standard error: $(head -c 300 "$work/err")"
fi

# No thread but the first: Qt says it could not start one and would wait for it for good. Root
# is exempt from the process limit, so the program runs as nobody there: a copy of it in the
# scratch folder, since nobody may not reach the build (a checkout in root's home, mode 700).
as_user=() limited_app=$app skipped=
if ((EUID == 0)); then
    if command -v setpriv >/dev/null; then
        as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
        chown 65534:65534 "$XDG_RUNTIME_DIR" "$work"
        limited_app=$work/drevalo
        install -m 755 "$app" "$limited_app"
        "${as_user[@]}" test -x "$limited_app" ||
            skipped="nobody cannot reach the scratch folder $work (TMPDIR=${TMPDIR:-unset})"
    else
        skipped="root is exempt from the limit, and setpriv, to run as nobody, is missing"
    fi
fi
if [[ -n $skipped ]]; then
    echo "- ulimit -u: not tried, $skipped"
else
    run "ulimit -u 1" "Qt could not start a thread" \
        "${as_user[@]}" bash -c 'ulimit -u 1 && exec "$1"' - "$limited_app"
fi

((failures == 0)) || exit 1
echo PASS
