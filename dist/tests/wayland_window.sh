#!/usr/bin/env bash
# Starts a headless weston and the window in that Wayland session, and checks that the
# window reaches the compositor as a borderless toplevel of its size at the given Qt scale
# factor (320x240 at 1) and stays up.
# Usage: wayland_window.sh DREVALO APP_ID SCALE WIDTH HEIGHT
set -euo pipefail
drevalo=$1 app_id=$2 scale=$3 want_w=$4 want_h=$5

# weston is one of the development tools (scripts/packages-dev.txt), not needed by ./test.sh.
command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit 77; }

# The X tests' scratch folder, processes stopped at exit and until_true; no X server started.
source "$(dirname "$0")/../../testing/x_display.sh"

export XDG_RUNTIME_DIR="$work"
socket=wayland-drevalo
weston --backend=headless-backend.so --socket="$socket" --no-config --idle-time=0 \
    >"$work/weston.log" 2>&1 &
weston_pid=$!
pids+=("$weston_pid")
until_true 30 sh -c "test -S '$work/$socket' || ! kill -0 $weston_pid 2>/dev/null" || true
[[ -S "$work/$socket" ]] || kill -0 "$weston_pid" 2>/dev/null ||
    { echo "FAIL: weston did not start"; cat "$work/weston.log"; exit 1; }
[[ -S "$work/$socket" ]] || { echo "FAIL: no weston socket"; cat "$work/weston.log"; exit 1; }

# The protocol log shows what the window asks of the compositor.
# No platform forced: a Wayland session alone must bring Qt onto its Wayland platform.
env -u DISPLAY -u QT_QPA_PLATFORM -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR \
    WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland QT_SCALE_FACTOR="$scale" WAYLAND_DEBUG=client \
    "$drevalo" >"$work/drevalo.log" 2>&1 &
drevalo_pid=$!
pids+=("$drevalo_pid")

log="$work/drevalo.log"
# An object is written wl_buffer@17 by libwayland before 1.23, wl_buffer#17 from 1.23 (Debian 13).
first_frame_or_exit() {
    { grep -Eq 'wl_surface[@#][0-9]+\.commit\(\)' "$log" && grep -q 'set_title("Drevalo 2.0")' "$log"; } ||
        ! kill -0 "$drevalo_pid" 2>/dev/null
}
until_true 30 first_frame_or_exit || true

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
grep -q 'set_title("Drevalo 2.0")' "$log" || fail "no toplevel titled 'Drevalo 2.0'"
grep -q "set_app_id(\"$app_id\")" "$log" \
    || fail "app id is not $app_id: $(grep -o 'set_app_id("[^"]*")' "$log" | head -n1)"
# No client-side decoration: the window's buffer is exactly its surface.
grep -Eq "create_buffer\\(new id wl_buffer[@#][0-9]+, [0-9]+, $want_w, $want_h, " "$log" \
    || fail "no ${want_w}x${want_h} buffer: $(grep -o 'create_buffer([^)]*)' "$log" | sort -u | tr '\n' ' ')"

# It must still be running a moment later (no crash after the first frame).
sleep 1
kill -0 "$drevalo_pid" 2>/dev/null || { fail "the window exited"; grep -v '^\[' "$log" | tail -n 20; }

if ((failures)); then
    exit 1
fi
echo "the window runs under weston on Qt's Wayland platform, ${want_w}x${want_h} at scale $scale"
