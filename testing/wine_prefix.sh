#!/usr/bin/env bash
# The Wine prefix the windows.* tests run the Windows programs in: made once (wineboot), then
# kept for every later run. Its server is started to stay (until `wine_prefix.sh <prefix> end`):
# one that each program started would inherit the program's standard output and error, so a
# test reading them to their end would wait for the server's own end, seconds after each run.
#
# With a second prefix, for the window tests, that one is made too, as a copy of the first, and
# its server left to them: each run's processes start it on that run's X display.
#
#   wine_prefix.sh <prefix> [<window tests' prefix>]
#   wine_prefix.sh <prefix> end
set -euo pipefail
export WINEPREFIX=$1 WINEDEBUG=-all
if [[ ${2:-} == end ]]; then
    wineserver --kill || true
    exit 0
fi
# No menu entries or file associations on the machine the tests run on.
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
if [[ ! -f $WINEPREFIX/system.reg ]]; then
    wineboot --init >/dev/null 2>&1
    wineserver --wait
fi
if [[ -n ${2:-} && ! -f $2/system.reg ]]; then
    rm -rf "$2"
    cp -a "$WINEPREFIX" "$2"
fi
wineserver --persistent </dev/null >/dev/null 2>&1
# The prefix's services start with the first program, and would inherit its output too.
wine cmd.exe /c exit </dev/null >/dev/null 2>&1
echo "Wine prefix: $WINEPREFIX ($(wine --version))"
