#!/usr/bin/env bash
# The window as a screen-reader user hears it: Orca itself, run without audio, against the
# program on a real X server under openbox, inside a D-Bus session of its own; what Orca would
# speak is read from its debug log ("SPEECH OUTPUT: '...'" lines). The keyboard is xdotool's.
#
#   screen_reader_test.sh path/to/drevalo path/to/drevalo-window-texts
#
# drevalo-window-texts tells the Tab stops and the FAT32 limit. Exit status 0 on success, 77
# when Orca or another tool is missing, 1 on the first failed check.
set -uo pipefail

usage="usage: screen_reader_test.sh path/to/drevalo path/to/drevalo-window-texts"
app=${1:?$usage}
texts=${2:?$usage}
here=$(cd "$(dirname "$0")" && pwd)

if [[ -z ${DREVALO_IN_BUS:-} ]]; then
    for tool in orca dbus-run-session; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
    done
    [[ -x /usr/libexec/at-spi-bus-launcher ]] ||
        { echo "SKIP: at-spi2-core (at-spi-bus-launcher) is not installed"; exit 77; }
    # A session bus of the test's own, never the desktop's of whoever runs it.
    unset DBUS_SESSION_BUS_ADDRESS
    DREVALO_IN_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

bus=$DBUS_SESSION_BUS_ADDRESS
x_screen=1024x768x24 x_tools="openbox xprop"
source "$here/window_helpers.sh"
export DBUS_SESSION_BUS_ADDRESS=$bus # the display's helpers shut every session bus out
design_read "$texts"

# Orca's settings and every cache stay in the scratch folder.
export GSETTINGS_BACKEND=memory XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON
# English, the words checked: the window's, and Orca's own.
export LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=en_US

x_start_openbox

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
pids+=($!)
spoken="$work/orca-debug.out"
# Orca reads its user's customizations at start; these make its debug log line-buffered, so
# what it says can be followed while it runs.
mkdir -p "$work/orca-prefs"
printf '%s\n' 'import orca.debug' 'orca.debug.debugFile.reconfigure(line_buffering=True)' \
    >"$work/orca-prefs/orca-customizations.py"
# Orca will not start while any other Orca of the same user runs anywhere on the machine (it
# asks pgrep -u UID -x orca): a user's own screen reader, or this test run by another tree at
# the same time. Its pgrep here sees this test's session only, the processes on its bus, and
# not the Orca that asks nor a child it has forked and not yet turned into another program
# (named orca, with its bus, for that moment).
mkdir -p "$work/orca-bin"
cat >"$work/orca-bin/pgrep" <<'PGREP'
#!/bin/sh
asker=$PPID
[ "$(cat "/proc/$asker/comm" 2>/dev/null)" = orca ] || asker=$(ps -o ppid= -p "$asker" | tr -d ' ')
/usr/bin/pgrep "$@" | while read -r pid; do
    [ "$(ps -o ppid= -p "$pid" | tr -d ' ')" = "$asker" ] && continue
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null |
        grep -qxF "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS" && echo "$pid"
done
exit 0
PGREP
chmod +x "$work/orca-bin/pgrep"
PATH="$work/orca-bin:$PATH" orca --debug-file="$spoken" -u "$work/orca-prefs" >"$work/orca.log" 2>&1 &
orca_pid=$!
# Orca may not end on the polite signal the display's cleanup sends, which then waits for it.
trap 'kill -KILL "$orca_pid" 2>/dev/null; wait "$orca_pid" 2>/dev/null; x_cleanup' EXIT

# What Orca has said since the mark, one utterance a line.
mark=0
# Orca 43 writes the voice right after the text, Orca 48 after a space.
said() { sed -nE "$((mark + 1)),\$ s/^.*SPEECH OUTPUT: '(.*)' ?(\{.*\})?$/\1/p" "$spoken" 2>/dev/null; }
set_mark() { mark=$(wc -l <"$spoken"); }
# Whether Orca said something matching an extended regular expression.
heard() { said | grep -qE -- "$1"; }
# Waits for a phrase; then lets Orca finish with what the same input made it say. A second
# argument says what brought the focus there.
wait_heard() {
    until_true 15 heard "$1" || fail "Orca did not say '$1'${2:+ $2}; it said:"$'\n'"$(said)"
    sleep 0.5
}
keys() { xdotool key --delay 150 "$@"; }
# tab_to FROM TO: presses Tab as often as the design table has stops from one control to the
# other, and says so in $tabbed for wait_heard.
tab_to() {
    tabs_from "$1" "$2"
    ((tab_count == 0)) || keys $(tab_keys "$tab_count")
    tabbed="after $tab_count Tabs (the Tab count from $1 to $2 of the design table's ${#tab_stops[@]} stops)"
}

until_true 30 test -s "$spoken" || fail "Orca wrote no debug log"
until_true 30 heard "Screen reader on" || fail "Orca did not start: $(tail -n 5 "$spoken")"

set_mark
start_app "$app"
xdotool windowactivate --sync "$wid" >/dev/null 2>&1
wait_heard "Size in GB"

echo "- the window is read as a frame with its title"
set_mark
keys KP_Insert+KP_Enter # Orca's read-title command (Orca+keypad Enter, desktop layout)
wait_heard "Drevalo 2.0"

echo "- the FAT32 warning is heard when the value turns red, once, with the focus kept"
# The size just above the limit, then one digit more: still above it, no new turn to red.
warning="Above the $fat32_limit GB limit of FAT32"
set_mark
xdotool type --delay 150 "$size_above_limit"
wait_heard "$warning" "after typing $size_above_limit"
xdotool type --delay 150 4
sleep 1
n=$(said | grep -cF "$warning")
((n == 1)) || fail "the warning was said $n times for one turn to red:"$'\n'"$(said)"

echo "- a button is announced as Qt's own, with no shortcut"
set_mark
tab_to 'Text1(0)' iButton1 # through both results to close
wait_heard "^Close (push )?button\.$" "$tabbed" # Orca 48 says "button" where 43 says "push button"
said | grep -iE "button (return|space|enter)|return\." &&
    fail "a stray shortcut is announced:"$'\n'"$(said)"

echo "- keypad presses before and after a round by Tab: no hidden selection is announced"
set_mark
tab_to iButton1 iButton3 # minimize, key 1
keys space
# Once round the window back to key 1, through the three fields.
keys $(tab_keys ${#tab_stops[@]})
wait_heard "^1 (push )?button" "after ${#tab_stops[@]} Tabs from key 1 (iButton3), the Tab count of the design table's stops"
keys space
sleep 1
said | grep -iF "unselected" && fail "Orca announced a hidden selection:"$'\n'"$(said)"

echo "- the copy menu's items say what they copy"
set_mark
tab_to iButton3 iButton13 # the other keys, then copy
wait_heard "^Copy (push )?button" "$tabbed"
keys space Down
wait_heard "Copies the size in GB"
keys Escape
stop_app

# The same window in each language it speaks, Orca's own words still English: what the window
# makes Orca say comes from its translations.
# How often Orca said the words as an utterance since the mark (an announcement may come with
# Orca's word for a notification, in front or as an utterance of its own, and a full stop).
said_count() { said | grep -cxE -- "([[:alpha:]]+ )?$(regex_quote "$1")\.? ?"; }
regex_quote() { sed 's/[][\.^$*+?(){}|/]/\\&/g' <<<"$1"; }
# heard_once WORDS WHAT: Orca says WORDS once for WHAT.
heard_once() {
    wait_heard "$(regex_quote "$1")" "$2"
    sleep 0.5
    local n
    n=$(said_count "$1")
    ((n == 1)) || fail "Orca said '$1' $n times $2:"$'\n'"$(said)"
}
while IFS=$'\t' read -r code locale _; do
    echo "- $locale: the keypad and Clear are heard, typing is not said twice, no stray selection"
    words=$(LANGUAGE=$code QT_QPA_PLATFORM=offscreen "$texts" 2>/dev/null) ||
        fail "$texts failed in $locale"
    text_of() { awk -F '\t' -v key="$1" '$1 == key { print $2 }' <<<"$words"; }
    size_name=$(text_of 'Text1(0).name')
    ntfs_name=$(text_of 'Text1(2).name')
    fat32_warning=$(text_of 'Text1(1).warning')
    size_words=$(text_of 'Text1(0).announcement')
    empty_words=$(text_of 'Text1(0).announcement-empty')
    [[ -n $size_name && -n $ntfs_name && -n $fat32_warning && $size_words == *%1* && -n $empty_words ]] ||
        fail "$texts printed no size field name or announcement in $locale"
    set_mark
    start_app LANGUAGE="$code" "$app"
    wait_mapped
    xdotool windowactivate --sync "$wid" >/dev/null 2>&1
    # Orca may speak the focus before X hands the window the keyboard.
    until_true 10 sh -c "[ \"\$(xdotool getwindowfocus 2>/dev/null)\" = $wid ]" ||
        fail "the window did not get the keyboard in $locale"
    wait_heard "$(regex_quote "$size_name")" "at the start in $locale"

    set_mark
    tab_to 'Text1(0)' iButton3 # key 1
    wait_heard "^1 (push )?button" "$tabbed"
    for size in 1 11; do
        set_mark
        keys space
        heard_once "${size_words//%1/$size}" "for Space on key 1 in $locale"
    done
    # Clear twice: the same words again, heard again.
    tab_to iButton3 iButton14
    for time in first second; do
        set_mark
        keys Return
        heard_once "$empty_words" "for Enter on Clear, the $time time, in $locale"
    done

    # Typed into the field, a digit is Orca's own echo, with no announcement after it.
    set_mark
    tab_to iButton14 'Text1(0)'
    wait_heard "$(regex_quote "$size_name")" "$tabbed"
    set_mark
    xdotool type --delay 150 7
    wait_heard "^7 ?$" "after typing 7 in $locale"
    sleep 1
    ! heard "$(regex_quote "${size_words//%1/7}")" ||
        fail "typing 7 was announced besides Orca's echo in $locale:"$'\n'"$(said)"

    # A result field's selection, dropped when the recalculation rewrites the field while the
    # focus is elsewhere, goes unsaid.
    keys BackSpace
    set_mark
    xdotool type --delay 150 40
    # 40 is above the FAT32 limit: the warning comes first, lest it cut short what Orca says of
    # the focus the Tabs move.
    wait_heard "$(regex_quote "$fat32_warning")" "after typing 40 in $locale"
    set_mark
    tab_to 'Text1(0)' 'Text1(2)'
    # Orca says a selection only of the object it knows to have the focus.
    wait_heard "$(regex_quote "$ntfs_name")" "$tabbed"
    set_mark
    keys shift+End
    until_true 10 heard "selected" || fail "Shift+End selected nothing in the NTFS field:"$'\n'"$(said)"
    keys shift+Tab shift+Tab
    set_mark
    xdotool type --delay 150 5
    wait_heard "^5 ?$" "after typing 5 in $locale"
    sleep 1
    ! said | grep -iF "unselected" ||
        fail "the NTFS field's dropped selection was announced in $locale:"$'\n'"$(said)"
    stop_app
done < <("$texts" --languages)
echo PASS
