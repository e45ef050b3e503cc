# Shared by the tests that drive the program on an X server of their own: sourced, not run.
#
#   x_tools="xdotool xclip"             commands the test needs; a missing one skips it (77)
#   source testing/x_display.sh
#   x_start_server [WIDTHxHEIGHTxDEPTH]  a private Xvfb on a free display; exports DISPLAY
#                                        ($x_server_options: more options for Xvfb)
#   x_start_openbox                      the window manager, once it has taken the screen
#
# It gives $work, a scratch folder removed at exit; pids, processes stopped at exit, last first;
# x_stop PID, which stops one of them now; app_ended, whether the program in $app_pid has ended;
# fail MESSAGE, which prints it, keeps a picture of the screen and the logs' tails (and where the
# program in $app_pid waits, if it still runs), and exits 1 (or, for Qt 6.4's known abort on
# Wayland under testing/known_abort_rerun.sh, with the status that script asks for);
# until_true SECONDS COMMAND..., which polls, bounded also by $x_deadline (a SECONDS value)
# when that is set; find_window, which sets wid to the program's visible window, if there is one.

for tool in ${x_tools:-}; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/drevalo-x.XXXXXX")
pids=()
# x_stop PID: ends a process this shell started, if it still runs. A child that has ended is
# reaped at once, and its number can soon belong to another test's X server (the kernel's
# numbers wrap at 32768 on a busy machine), so only a process that is still our child is signalled.
x_stop() {
    local parent
    parent=$(ps -o ppid= -p "$1" 2>/dev/null) || return 0
    ((parent == $$)) || return 0
    kill "$1" 2>/dev/null && wait "$1" 2>/dev/null || true
}
# app_ended: true once the program the test started ($app_pid) has ended, its exit status then
# in $app_rc.
app_ended() {
    local state
    [[ ${app_rc_pid:-} != "$app_pid" ]] || return 0
    state=$(awk '{print $3}' "/proc/$app_pid/stat" 2>/dev/null)
    [[ -z $state || $state == Z ]] || return 1
    wait "$app_pid"
    app_rc=$?
    app_rc_pid=$app_pid
    return 0
}
# known_qt_abort: true when the test runs under testing/known_abort_rerun.sh and the program
# ended by Qt 6.4's abort on Wayland that the script names: SIGABRT (status 134), glibc's heap
# check among the last lines of its output (app.log).
known_qt_abort() {
    [[ -n ${DREVALO_KNOWN_ABORT_STATUS:-} && ${QT_QPA_PLATFORM:-} == wayland ]] || return 1
    [[ -n ${app_pid:-} && -f $work/app.log ]] && app_ended && ((app_rc == 134)) || return 1
    tail -n 4 "$work/app.log" |
        grep -qE '^(malloc|free|realloc|malloc_consolidate)\(\): |^double free |^corrupted '
}
x_cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        x_stop "${pids[i]}"
    done
    rm -rf "$work"
}
trap x_cleanup EXIT
trap 'exit 130' INT TERM HUP

fail() {
    echo "FAIL: $*"
    if [[ -n ${DISPLAY:-} ]] && command -v import >/dev/null &&
        import -window root "$work/failure.png" 2>/dev/null; then
        local kept="${TMPDIR:-/tmp}/drevalo-x-failures/$(date +%s)-$$.png"
        mkdir -p "$(dirname "$kept")" && cp "$work/failure.png" "$kept" &&
            echo "  screen at the failure: $kept"
    fi
    # A program that should have ended or answered: where it waits.
    if [[ -n ${app_pid:-} ]] && kill -0 "$app_pid" 2>/dev/null && command -v gdb >/dev/null; then
        echo "--- the program's threads"
        timeout 20 gdb -p "$app_pid" -batch -ex 'thread apply all bt 12' 2>/dev/null |
            grep -E '^(Thread|#)' | head -n 60
    fi
    local log
    for log in "$work"/*.log; do
        [[ -s $log ]] && { echo "--- $(basename "$log")"; tail -n 20 "$log"; }
    done
    if known_qt_abort; then
        echo "KNOWN ABORT: the program died of SIGABRT in glibc's heap check (app.log above): Qt 6.4's"
        echo "race at a popup's close on Wayland (testing/known_abort_rerun.sh)"
        exit "$DREVALO_KNOWN_ABORT_STATUS"
    fi
    exit 1
}

until_true() {
    local limit=$1
    shift
    local end=$((SECONDS + limit))
    until "$@"; do
        ((SECONDS < end && SECONDS < ${x_deadline:-end})) || return 1
        sleep 0.05
    done
}

find_window() {
    wid=$(xdotool search --onlyvisible --name '^Drevalo 2\.0$' 2>/dev/null | head -n1)
    [[ -n $wid ]]
}

# x_answers DISPLAY PID: the server PID is alive and answers on DISPLAY.
x_answers() {
    kill -0 "$2" 2>/dev/null && xprop -display "$1" -root >/dev/null 2>&1
}

x_start_server() {
    local screen=${1:-1024x768x24} attempt
    local tool
    for tool in Xvfb xprop; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
    done
    # Servers started at the same moment by parallel tests can race for a display number; the
    # loser exits, and another try picks the next free one. -noreset: a server whose last
    # client leaves resets, and in doing so drops a client that has just connected, so a test
    # without a window manager, starting the program again, saw "could not connect to display".
    for attempt in 1 2 3 4 5; do
        : >"$work/display"
        Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset ${x_server_options:-} 3>"$work/display" >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        until_true 10 sh -c "test -s '$work/display' || ! kill -0 $xvfb_pid 2>/dev/null" || true
        # A server that named a display can still lose it to another starting at the same
        # moment: it counts only once it is alive and answers there.
        if [[ -s $work/display ]] &&
            until_true 5 x_answers ":$(head -n1 "$work/display")" "$xvfb_pid"; then
            break
        fi
        x_stop "$xvfb_pid"
        wait "$xvfb_pid" 2>/dev/null || true
        ((attempt < 5)) || fail "Xvfb did not start"
    done
    pids+=("$xvfb_pid")
    export DISPLAY=":$(head -n1 "$work/display")"
    unset WAYLAND_DISPLAY QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_FONT_DPI QT_SCALE_FACTOR
    export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work"
    # No session bus: nothing reaches the desktop of whoever runs the tests (accessibility bus,
    # portals), and libdbus does not try to launch one for this display.
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
}

# x_wm_ready PID: openbox (PID) has taken the screen, or has ended.
x_wm_ready() {
    ! kill -0 "$1" 2>/dev/null ||
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

x_start_openbox() {
    command -v openbox >/dev/null || { echo "SKIP: openbox is not installed"; exit 77; }
    local attempt wm_pid
    # Under load openbox can end at once, unable to open a display that answered a moment
    # before; it is then started again.
    for attempt in 1 2 3; do
        openbox >>"$work/openbox.log" 2>&1 &
        wm_pid=$!
        # Generous: on a loaded machine openbox has taken several seconds to start.
        until_true 30 x_wm_ready "$wm_pid" || fail "openbox did not start"
        if kill -0 "$wm_pid" 2>/dev/null; then
            pids+=("$wm_pid")
            return 0
        fi
        wait "$wm_pid" 2>/dev/null || true
    done
    fail "openbox did not start"
}
