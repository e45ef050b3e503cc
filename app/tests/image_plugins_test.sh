#!/usr/bin/env bash
# The window's start loads no image-format plugin: every picture it shows comes in a format
# Qt GUI reads by itself. Started on a real X server (Xvfb) with Qt's plugin log on, until the
# window is visible; the log must name the platform plugin as loaded (so the log works) and
# no plugin from imageformats/.
#
#   image_plugins_test.sh path/to/drevalo
# Exit status 0 on success, 77 when a tool is missing, 1 on failure.
set -uo pipefail
app=${1:?usage: image_plugins_test.sh path/to/drevalo}

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/drevalo-plugins.XXXXXX")
chmod 700 "$work"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 200); do [[ -s "$work/display" ]] && break; sleep 0.05; done
[[ -s "$work/display" ]] || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY

XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=xcb QT_DEBUG_PLUGINS=1 "$app" 2>"$work/log" &
pids+=($!)
for _ in $(seq 400); do
    xdotool search --onlyvisible --name '^Drevalo 2\.0$' >/dev/null 2>&1 && break
    sleep 0.05
done
xdotool search --onlyvisible --name '^Drevalo 2\.0$' >/dev/null 2>&1 ||
    { echo "FAIL: the window did not appear"; tail -n 20 "$work/log"; exit 1; }
sleep 0.5 # the first frame is painted and the copy menu's host made by now

grep -q 'platforms/libqxcb\.so" loaded library' "$work/log" ||
    { echo "FAIL: the plugin log does not show the platform plugin loaded"; exit 1; }
if grep 'imageformats/.*loaded library' "$work/log"; then
    echo "FAIL: the start loaded the image plugins above"
    exit 1
fi
echo "PASS: the start loads no image plugin"
