#!/usr/bin/env bash
# Runs a window test on Wayland (bash SCRIPT ARGUMENTS...) and, when and only when that run
# failed after the program ended by Qt 6.4's own abort at a popup's close, runs it once more:
# that second run's result is the test's. Registered on Qt 6.4 alone (testing/CMakeLists.txt).
#
# The abort is Qt's race between its frame-callback thread and a popup's hide (qtwayland
# eaa7c263, in Qt 6.5; Debian 12's 6.4.2 lacks it; README, "What is different on Wayland?"):
# the program dies of SIGABRT with glibc's heap check on its standard error. testing/x_display.sh's
# fail exits with $DREVALO_KNOWN_ABORT_STATUS for exactly that, and with 1 for anything else,
# which is final here.
set -uo pipefail
export DREVALO_KNOWN_ABORT_STATUS=75
bash "$@"
status=$?
if ((status == DREVALO_KNOWN_ABORT_STATUS)); then
    echo "RERUN: the program ended by Qt 6.4's known Wayland abort (above), not by a fault of"
    echo "Drevalo's own; the test runs once more, and that run decides"
    bash "$@"
    status=$?
    if ((status == DREVALO_KNOWN_ABORT_STATUS)); then
        echo "FAIL: the known abort again in the second run: not taken as chance"
        status=1
    fi
fi
exit "$status"
