#!/usr/bin/env bash
# Buses that take a connection and never answer (silent_bus.py), on a real X server under
# openbox: a session bus, an accessibility bus named by AT_SPI_BUS_ADDRESS, a healthy session
# bus whose accessibility service says nothing, and one whose service names a silent bus. Qt
# waits for each for good (a bare Qt window: no window in 120 s, a first frame after 50 s, a
# window that takes no input), so the program must show its window, take a click on its close
# button and end, and say in one line that it runs without the bus. With a healthy session bus
# it says nothing.
#
#   silent_bus_test.sh path/to/drevalo path/to/drevalo-window-texts
# Exit status 0 on success, 77 when a tool is missing, 1 on the first failure.
set -uo pipefail
usage="usage: silent_bus_test.sh path/to/drevalo path/to/drevalo-window-texts"
app=${1:?$usage}
texts=${2:?$usage}
here=$(cd "$(dirname "$0")" && pwd)

x_tools="openbox xdotool dbus-daemon python3"
source "$here/../../testing/x_display.sh"
source "$here/../../ui/tests/window_design.sh"
x_start_server 1024x768x24
x_start_openbox
design_read "$texts"

ended() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)
    [[ -z $state || $state == Z ]]
}
now_ms() { date +%s%3N; }

# starts NAME SAYS ENV_ARGUMENTS...: the program started through env with ENV_ARGUMENTS shows
# its window and ends at a click on its close button, with status 0, having written one line
# that contains SAYS on standard error (none when SAYS is empty).
starts() {
    local name=$1 says=$2 pid start X Y WIDTH HEIGHT SCREEN WINDOW cx cy lines
    shift 2
    start=$(now_ms)
    env "$@" "$app" >"$work/out" 2>"$work/err" &
    pid=$!
    pids+=("$pid")
    wid=
    until_true 20 find_window || fail "$name: the window did not appear"
    echo "- $name: the window shown after $(($(now_ms) - start)) ms"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    read -r cx cy <<<"$(centre iButton1)"
    xdotool mousemove $((X + cx)) $((Y + cy)) click 1
    until_true 20 ended "$pid" || fail "$name: the close button did not end the program"
    wait "$pid" || fail "$name: exit status $? after the close button"
    lines=$(wc -l <"$work/err")
    if [[ -z $says ]]; then
        [[ ! -s $work/err ]] || fail "$name: wrote to standard error: $(cat "$work/err")"
    else
        ((lines == 1)) && grep -qF -- "$says" "$work/err" ||
            fail "$name: standard error is not one line saying \"$says\": $(cat "$work/err")"
    fi
    [[ ! -s $work/out ]] || fail "$name: wrote to standard output: $(cat "$work/out")"
}
# helper MODE...: silent_bus.py in MODE, until it says it is ready.
helper() {
    [[ -n ${helper_pid:-} ]] && x_stop "$helper_pid"
    python3 "$here/silent_bus.py" "$@" >"$work/helper.out" 2>"$work/helper.log" &
    helper_pid=$!
    pids+=("$helper_pid")
    until_true 10 grep -q ready "$work/helper.out" || fail "silent_bus.py $1 did not start: $(cat "$work/helper.log")"
}

helper socket "$work/silent"
starts "a silent session bus" "the session bus (DBUS_SESSION_BUS_ADDRESS) does not answer" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$work/silent"
starts "a silent session bus after one not there" "the session bus (DBUS_SESSION_BUS_ADDRESS) does not answer" \
    DBUS_SESSION_BUS_ADDRESS="unix:abstract=drevalo-no-bus-$$;unix:path=$work/silent"
starts "a silent AT_SPI_BUS_ADDRESS" "the accessibility bus (AT_SPI_BUS_ADDRESS) does not answer" \
    AT_SPI_BUS_ADDRESS="unix:path=$work/silent"

dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >"$work/dbus.log" 2>&1 &
pids+=($!)
until_true 10 test -s "$work/bus" || fail "dbus-daemon did not start"
bus=$(head -n1 "$work/bus")
starts "a healthy session bus" "" DBUS_SESSION_BUS_ADDRESS="$bus"
DBUS_SESSION_BUS_ADDRESS=$bus helper service
starts "a silent accessibility service" "the accessibility service (org.a11y.Bus) of the session bus does not answer" \
    DBUS_SESSION_BUS_ADDRESS="$bus"
DBUS_SESSION_BUS_ADDRESS=$bus helper service-to "$work/silent-a11y"
starts "an accessibility service naming a silent bus" "the accessibility bus does not answer" \
    DBUS_SESSION_BUS_ADDRESS="$bus"
echo PASS
