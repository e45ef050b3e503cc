#!/usr/bin/env bash
# The window as assistive technology meets it: accessibility_test.py, a real AT-SPI client,
# against the program on a real X server (Xvfb) under openbox, inside a D-Bus session of its own.
#
#   accessibility_test.sh path/to/drevalo path/to/ibutton_toggle_host path/to/drevalo-window-texts
#
# Exit status 0 on success, 77 when a tool is missing, 1 on the first failed check.
set -uo pipefail

usage="usage: accessibility_test.sh path/to/drevalo path/to/ibutton_toggle_host path/to/drevalo-window-texts"
app=${1:?$usage}
host=${2:?$usage}
texts=${3:?$usage}
here=$(cd "$(dirname "$0")" && pwd)

if [[ ! -x /usr/libexec/at-spi-bus-launcher ]]; then
    echo "SKIP: at-spi2-core (at-spi-bus-launcher) is not installed"
    exit 77
fi
# Debian's pyatspi belongs to the system's Python; another python3 first on the PATH lacks it.
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    echo "SKIP: python3-pyatspi is not installed"
    exit 77
fi
x_screen=1024x768x24 x_tools="openbox xclip xprop dbus-run-session"
source "$here/window_helpers.sh"

unset QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON
export DREVALO_A11Y_WORK="$work"
# The design's Chinese: the names checked are the window's own.
export LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=zh_CN

x_start_openbox

# The desktop's handler for addresses, replaced by one that notes what it was asked to open.
fake_opener "$work/opened"

# A session bus of the test's own, never the desktop's of whoever runs it. The bus launcher
# writes ScreenReaderEnabled through to GSettings: kept in memory, and any settings file goes to
# the scratch folder, so the run leaves the user's accessibility settings as they were.
unset DBUS_SESSION_BUS_ADDRESS
export GSETTINGS_BACKEND=memory XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
dbus-run-session -- /usr/bin/python3 "$here/accessibility_test.py" "$app" "$host" "$texts" 2>"$work/client.log"
status=$?
((status == 0)) || { echo "--- client.log"; tail -n 30 "$work/client.log"; }
exit "$status"
