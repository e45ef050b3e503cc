# Sourced (not run, unlike testing/x_session.sh) by the window tests that need a display of
# their own: a scratch folder, a private Xvfb on a free display (-displayfd, so parallel tests
# never collide), polling and failure helpers. Before sourcing, a test may set x_screen
# (WIDTHxHEIGHTxDEPTH) and x_tools (commands it needs).

x_screen=${x_screen:-1280x1024x24}
for tool in Xvfb xdotool xwininfo import ${x_tools:-}; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/drevalo-xtest.XXXXXX")
pids=()
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null && wait "${pids[i]}" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

fail() {
    echo "FAIL: $*"
    local log
    for log in "$work"/*.log; do
        [[ -s $log ]] && { echo "--- $(basename "$log")"; tail -n 20 "$log"; }
    done
    exit 1
}

# Polls a command until it succeeds, for at most the given seconds.
until_true() {
    local limit=$1
    shift
    local end=$((SECONDS + limit))
    until "$@"; do
        ((SECONDS < end)) || return 1
        sleep 0.05
    done
}

# Servers started at the same moment can race for a display number; the loser exits and the
# next try picks another.
for attempt in 1 2 3; do
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 "$x_screen" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    until_true 10 sh -c "test -s '$work/display' || ! kill -0 $xvfb_pid 2>/dev/null"
    [[ -s $work/display ]] && break
    wait "$xvfb_pid" 2>/dev/null
    ((attempt < 3)) || fail "Xvfb did not start"
done
pids+=("$xvfb_pid")
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_FONT_DPI QT_SCALE_FACTOR
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"

# Starts the program (with any VAR=value words before it applied through env) and waits for its
# window: sets app_pid and wid.
start_app() {
    env "$@" >>"$work/app.log" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
    wid=
    find_window() {
        wid=$(xdotool search --onlyvisible --name '^Drevalo 2\.0$' 2>/dev/null | head -n1)
        [[ -n $wid ]]
    }
    until_true 10 find_window || fail "the window did not appear"
}

stop_app() {
    kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    return 0
}

# Reads the window's place and size on the screen into wx, wy, ww, wh.
read_geometry() {
    local info
    info=$(xwininfo -id "$wid")
    wx=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    wy=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    ww=$(sed -n 's/^ *Width: *//p' <<<"$info")
    wh=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# Counts the pixels of a rectangle of a picture whose colour passes an awk test on r, g, b.
count_pixels() {
    local picture=$1 x=$2 y=$3 w=$4 h=$5 test=$6
    convert "$picture" -crop "${w}x${h}+${x}+${y}" -depth 8 txt:- 2>/dev/null |
        awk -v FS='[(),]+' 'NR > 1 { r = $3; g = $4; b = $5; if ('"$test"') n++ } END { print n + 0 }'
}
