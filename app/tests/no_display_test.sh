#!/usr/bin/env bash
# The window started where no display can be reached: one line saying a graphical session is
# needed, exit status 1, no core (Qt alone aborts). A platform named explicitly still starts.
#
#   no_display_test.sh path/to/drevalo
set -uo pipefail
app=$(realpath "${1:?usage: no_display_test.sh path/to/drevalo}")

work=$(mktemp -d "${TMPDIR:-/tmp}/drevalo-nodisplay.XXXXXX")
chmod 700 "$work"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
ulimit -c unlimited 2>/dev/null || true

# An X display number nobody serves: no socket for it, far above what -displayfd hands out.
free_x=
for n in $(seq 59000 59100); do
    [[ -e /tmp/.X11-unix/X$n ]] || { free_x=:$n; break; }
done

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# case: name | environment for the run | what the line must name
cases=(
    "nothing set|||neither DISPLAY nor WAYLAND_DISPLAY is set"
    "X display without a server|DISPLAY=$free_x||the X display \"$free_x\" cannot be reached"
    "Wayland socket that does not exist||WAYLAND_DISPLAY=wayland-gone|the Wayland display \"wayland-gone\" cannot be reached"
    "both unreachable|DISPLAY=$free_x|WAYLAND_DISPLAY=wayland-gone|the X display \"$free_x\" and the Wayland display \"wayland-gone\" cannot be reached"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name x wayland want <<<"$entry"
    rm -f core core.*
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work" $x $wayland \
        timeout 20 "$app" >"$work/out" 2>"$work/err"
    status=$?
    [[ $status -eq 1 ]] || fail "$name: exit status $status, not 1"
    [[ ! -s "$work/out" ]] || fail "$name: wrote to standard output: $(cat "$work/out")"
    lines=$(wc -l <"$work/err")
    [[ $lines -eq 1 ]] || fail "$name: $lines lines on standard error, not one: $(cat "$work/err")"
    grep -q 'a graphical session is needed' "$work/err" ||
        fail "$name: the line does not say a graphical session is needed: $(cat "$work/err")"
    grep -qF "$want" "$work/err" || fail "$name: the line does not say \"$want\": $(cat "$work/err")"
    compgen -G 'core*' >/dev/null && fail "$name: left a core file"
done

# An explicit platform is Qt's business: the offscreen window starts and keeps running.
for how in "env QT_QPA_PLATFORM=offscreen" "-platform offscreen"; do
    if [[ $how == env* ]]; then
        cmd=(env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen "$app")
    else
        cmd=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work" "$app" -platform offscreen)
    fi
    timeout 2 "${cmd[@]}" >"$work/out" 2>"$work/err"
    status=$?
    [[ $status -eq 124 ]] || fail "$how: the window did not keep running (exit status $status): $(cat "$work/err")"
    grep -q 'graphical session' "$work/err" && fail "$how: the display check spoke: $(cat "$work/err")"
done

if ((failures)); then
    exit 1
fi
echo "PASS: no display gives one line and status 1; an explicit platform starts"
