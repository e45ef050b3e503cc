#!/usr/bin/env bash
# Buses that take a connection and never answer (silent_bus.py), on a real X server under
# openbox: a session bus, an accessibility bus named by AT_SPI_BUS_ADDRESS, a healthy session
# bus whose accessibility service says nothing, and one whose service names a silent bus. Qt
# waits for each for good (a bare Qt window: no window in 120 s, a first frame after 50 s, a
# window that takes no input), so the program must show its window, take a click on its close
# button and end, and say in one line that it runs without the bus. With a healthy session bus
# it says nothing. With a silent session bus beside the accessibility bus the root window names
# (at-spi-bus-launcher's), the window must join that bus all the same.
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
    if [[ -n ${while_up:-} ]]; then
        until_true 10 "$while_up" "$pid" || fail "$name: $while_up did not hold while the window was up"
    fi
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

# The accessibility bus as the launcher brings it up on a healthy session bus, which names it on
# the root window too: a silent session bus then keeps the window from the session bus alone.
helper socket "$work/silent-again"
if [[ -x /usr/libexec/at-spi-bus-launcher ]] && command -v gdbus >/dev/null; then
    export GSETTINGS_BACKEND=memory XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
    DBUS_SESSION_BUS_ADDRESS=$bus /usr/libexec/at-spi-bus-launcher --launch-immediately \
        >"$work/launcher.log" 2>&1 &
    pids+=($!)
    until_true 10 sh -c 'xprop -root AT_SPI_BUS | grep -q unix:' ||
        fail "the accessibility bus launcher named no bus on the root window: $(cat "$work/launcher.log")"
    a11y_bus=$(xprop -root AT_SPI_BUS | sed -n 's/^AT_SPI_BUS(STRING) = "\(.*\)"$/\1/p')
    # on_a11y_bus PID: the program holds a connection to the accessibility bus.
    on_a11y_bus() {
        local name
        for name in $(gdbus call --address "$a11y_bus" -d org.freedesktop.DBus -o /org/freedesktop/DBus \
            -m org.freedesktop.DBus.ListNames | grep -o "':1\.[0-9]*'" | tr -d "'"); do
            gdbus call --address "$a11y_bus" -d org.freedesktop.DBus -o /org/freedesktop/DBus \
                -m org.freedesktop.DBus.GetConnectionUnixProcessID "$name" 2>/dev/null |
                grep -qx "(uint32 $1,)" && return 0
        done
        return 1
    }
    while_up=on_a11y_bus
    starts "a silent session bus, an accessibility bus on the root window" \
        "assistive technology reaches it through the accessibility bus the screen names" \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$work/silent-again"
    while_up=
else
    echo "- skipped the root window's accessibility bus: at-spi2-core or gdbus is not installed"
fi
echo PASS
