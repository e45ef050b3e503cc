#!/usr/bin/env bash
# Starts that cannot give a usable window, on real X servers: a scale factor Qt cannot lay out
# at, an 8-bit colour screen, an address-space limit too tight for Qt's threads. Each must end
# at once (not wait for ever) with one line on standard error and exit status 1; a limit loose
# enough may show the window instead.
#
#   start_limits_test.sh path/to/drevalo
set -uo pipefail
app=${1:?usage: start_limits_test.sh path/to/drevalo}
x_tools="xdotool"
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
run "8-bit colour" "8-bit colour" env DISPLAY="$eight_bit" "$app"

# Tight limits, a little above what the program's libraries take to load: no thread of Qt's can
# start. Looser ones may start the window, which is then closed.
ended_or_shown() { ! kill -0 "$pid" 2>/dev/null || find_window; }
for limit in 90000 100000 110000 120000; do
    (
        ulimit -v "$limit"
        exec "$app"
    ) >"$work/out" 2>"$work/err" &
    pid=$!
    until_true 20 ended_or_shown
    if kill -0 "$pid" 2>/dev/null; then
        if find_window; then
            echo "- ulimit -v $limit: the window starts"
            xdotool windowclose "$wid" 2>/dev/null
            kill "$pid" 2>/dev/null
        else
            check "ulimit -v $limit: no window, and still running after 20 s"
            kill -9 "$pid" 2>/dev/null
        fi
        wait "$pid" 2>/dev/null
        continue
    fi
    wait "$pid"
    status=$?
    echo "- ulimit -v $limit: exit status $status: $(head -c 300 "$work/err")"
    [[ $status -eq 1 && $(wc -l <"$work/err") -eq 1 ]] && grep -q '^drevalo: out of memory' "$work/err" ||
        check "ulimit -v $limit: not one line and status 1"
done

((failures == 0)) || exit 1
echo PASS
