#!/usr/bin/env bash
# Buses that stop answering while the window is up, on a real X server under openbox: a real
# session bus (dbus-daemon), alone or with the accessibility bus as a screen reader brings it up
# (at-spi-bus-launcher, at-spi2-registryd, ScreenReaderEnabled set), and with a screen reader's
# key listener on it, stopped with SIGSTOP once the window shows. Typed digits must still reach
# the size field, Alt+F4 must end the program, and it prints nothing, or one line where Qt warns
# at every key. Each case prints how long two digits typed 30 ms apart took to show, with the
# buses up and then stopped.
#
#   stopped_bus_test.sh path/to/drevalo path/to/drevalo-window-texts
# Exit status 0 on success, 77 when a tool is missing, 1 on the first failure.
set -uo pipefail
usage="usage: stopped_bus_test.sh path/to/drevalo path/to/drevalo-window-texts"
app=${1:?$usage}
texts=${2:?$usage}
here=$(cd "$(dirname "$0")" && pwd)

if [[ ! -x /usr/libexec/at-spi-bus-launcher || ! -x /usr/libexec/at-spi2-registryd ]]; then
    echo "SKIP: at-spi2-core (at-spi-bus-launcher, at-spi2-registryd) is not installed"
    exit 77
fi
x_tools="openbox xprop xclip dbus-daemon gdbus"
x_screen=800x600x24 # small, so that each look at the screen is quick
source "$here/../../ui/tests/window_helpers.sh"
design_read "$texts"
x_start_openbox

# The launcher keeps ScreenReaderEnabled in GSettings: in memory here, never the user's.
export GSETTINGS_BACKEND=memory XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
unset QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON AT_SPI_BUS_ADDRESS

# A stopped process takes no SIGTERM: each is let go on before the cleanup ends it.
stopped=()
resume() {
    local pid
    for pid in "${stopped[@]}"; do kill -CONT "$pid" 2>/dev/null; done
    stopped=()
}
# The registry leaves its parent, the accessibility bus: ended by its number.
trap 'resume; [[ -n ${registry:-} ]] && kill "$registry" 2>/dev/null; x_cleanup' EXIT

# typed: types two digits into the empty size field; sets typed_ms to how long until they show.
typed() {
    local before start
    at $(centre iButton14)
    xdotool click 1 # the clear button
    at $(spot 'Text1(0)' 36 10)
    xdotool click 1 # into the size field
    until_true 10 field_blank 2 || fail "$case: the clear button left the NTFS field filled"
    before=$(field_shot 2)
    start=$(now_ms)
    xdotool type --delay 30 12
    until_true 30 field_differs 2 "$before" || fail "$case: the typed digits did not show in 30 s"
    typed_ms=$(($(now_ms) - start))
}

# on_a11y_bus: the program holds a connection to the accessibility bus, as Qt's bridge does
# once assistive technology is on.
on_a11y_bus() {
    local name pid
    for name in $(gdbus call --address "$a11y_bus" -d org.freedesktop.DBus -o /org/freedesktop/DBus \
        -m org.freedesktop.DBus.ListNames | grep -o "':1\.[0-9]*'" | tr -d "'"); do
        pid=$(gdbus call --address "$a11y_bus" -d org.freedesktop.DBus -o /org/freedesktop/DBus \
            -m org.freedesktop.DBus.GetConnectionUnixProcessID "$name" 2>/dev/null | sed -n 's/^(uint32 \([0-9]*\),)$/\1/p')
        [[ $pid == "$app_pid" ]] && return 0
    done
    return 1
}

# run CASE A11Y LISTENER SAYS: the program on a fresh session bus, with the accessibility bus
# and a screen reader on when A11Y is 1, and a screen reader's key listener when LISTENER is 1.
# With the buses stopped it takes the typed digits and ends at Alt+F4, having printed one line
# that contains SAYS (nothing when SAYS is empty).
run() {
    case=$1
    registry=
    local a11y=$2 listener=$3 says=$4 bus daemon launcher= a11y_bus up_ms down_ms text pid
    rm -f "$work/bus"
    dbus-daemon --session --nofork --print-address=3 3>"$work/bus" \
        >"$work/dbus.log" 2>&1 &
    daemon=$!
    pids+=("$daemon")
    until_true 10 test -s "$work/bus" || fail "$case: dbus-daemon did not start"
    bus=$(head -n1 "$work/bus")
    local to_stop=("$daemon")
    if ((a11y)); then
        DBUS_SESSION_BUS_ADDRESS=$bus /usr/libexec/at-spi-bus-launcher --launch-immediately \
            >"$work/launcher.log" 2>&1 &
        launcher=$!
        pids+=("$launcher")
        until_true 10 sh -c "DBUS_SESSION_BUS_ADDRESS='$bus' gdbus call --session -d org.freedesktop.DBus \
            -o /org/freedesktop/DBus -m org.freedesktop.DBus.NameHasOwner org.a11y.Bus | grep -q true" ||
            fail "$case: the accessibility bus did not start"
        DBUS_SESSION_BUS_ADDRESS=$bus gdbus call --session -d org.a11y.Bus -o /org/a11y/bus \
            -m org.freedesktop.DBus.Properties.Set org.a11y.Status ScreenReaderEnabled '<true>' >/dev/null ||
            fail "$case: ScreenReaderEnabled could not be set"
        # The registry on the launcher's own bus, which a screen reader starts: Qt asks it about
        # each key once it is there.
        a11y_bus=$(DBUS_SESSION_BUS_ADDRESS=$bus gdbus call --session -d org.a11y.Bus -o /org/a11y/bus \
            -m org.a11y.Bus.GetAddress | sed -n "s/^('\(.*\)',)$/\1/p")
        gdbus call --address "$a11y_bus" -d org.a11y.atspi.Registry -o /org/a11y/atspi/registry \
            -m org.a11y.atspi.Registry.GetRegisteredEvents >/dev/null ||
            fail "$case: the registry did not start on the accessibility bus $a11y_bus"
        registry=$(gdbus call --address "$a11y_bus" -d org.freedesktop.DBus -o /org/freedesktop/DBus \
            -m org.freedesktop.DBus.GetConnectionUnixProcessID org.a11y.atspi.Registry |
            sed -n 's/^(uint32 \([0-9]*\),)$/\1/p')
        [[ -n $registry ]] || fail "$case: the registry's process is not known"
        to_stop+=("$launcher" $(pgrep -P "$launcher") "$registry")
    fi
    : >"$work/app.log"
    # Built with the sanitizers, the program would report at its end the copy of a key that
    # Qt's accessibility bridge still holds for the stopped bus's answer (88 bytes, allocated in
    # Qt's application event filter): Qt's, and only ever where a bus stopped mid-key.
    start_app env DBUS_SESSION_BUS_ADDRESS="$bus" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$app"
    wait_mapped
    read_geometry
    xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
    typed
    up_ms=$typed_ms
    if ((a11y)); then
        until_true 10 on_a11y_bus || fail "$case: the program did not join the accessibility bus"
        if ((listener)); then
            # Keys and focus heard as Orca hears them: Qt then hands each key to the registry first.
            rm -f "$work/listener.out"
            DBUS_SESSION_BUS_ADDRESS=$bus AT_SPI_BUS_ADDRESS=$a11y_bus /usr/bin/python3 -c '
import pyatspi
pyatspi.Registry.registerKeystrokeListener(
    lambda event: False, mask=pyatspi.allModifiers(),
    kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT), synchronous=True,
    preemptive=True)
pyatspi.Registry.registerEventListener(lambda event: None, "object:state-changed:focused")
print("listening", flush=True)
pyatspi.Registry.start()' >"$work/listener.out" 2>"$work/listener.log" &
            pids+=($!)
            until_true 10 grep -q listening "$work/listener.out" ||
                fail "$case: the key listener did not start: $(cat "$work/listener.log")"
        fi
        sleep 1 # the registry's questions about the new window answered
    fi

    [[ -n ${DEBUG_TREE:-} ]] && ps -o pid,ppid,args -p "$(IFS=,; echo "${to_stop[*]}")"
    for pid in "${to_stop[@]}"; do
        kill -STOP "$pid" && stopped+=("$pid")
    done
    typed
    down_ms=$typed_ms
    text=$(size_text)
    [[ $text == 12 ]] || fail "$case: the size field holds '$text', not the 12 typed"
    echo "- $case: digits shown after $up_ms ms with the bus up, $down_ms ms with it stopped"
    xdotool key alt+F4
    until_true 20 app_ended || fail "$case: Alt+F4 did not end the program with the bus stopped"
    if [[ -z $says ]]; then
        [[ ! -s $work/app.log ]] || fail "$case: printed: $(cat "$work/app.log")"
    else
        (($(wc -l <"$work/app.log") == 1)) && grep -qF -- "$says" "$work/app.log" ||
            fail "$case: did not print one line saying \"$says\": $(cat "$work/app.log")"
    fi
    resume
    x_stop "${launcher:-0}"
    # The registry leaves its parent, the accessibility bus: ended by its number.
    [[ -n ${registry:-} ]] && kill "$registry" 2>/dev/null
    x_stop "$daemon"
}

#   case                                                   a11y listener says
run "a stopped session bus" 0 0 ""
run "stopped session and accessibility buses, a screen reader on" 1 0 ""
if /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    run "stopped buses, a screen reader listening for keys" 1 1 "the accessibility bus does not answer"
else
    echo "- skipped the key listener: python3-pyatspi is not installed"
fi
echo PASS
