#!/usr/bin/env bash
# The clipboard read's tests on two private X servers: the program's windows go to the second
# (Qt's -display option), which takes 64 clients at most, while DISPLAY names the first; then
# again with DISPLAY unset.
#
#   selection_reader_test.sh path/to/drevalo_selection_reader_tests path/to/clipboard_owner
set -uo pipefail
tests=${1:?usage: selection_reader_test.sh path/to/drevalo_selection_reader_tests path/to/clipboard_owner}
export DREVALO_CLIPBOARD_OWNER=${2:?}
source "$(dirname "$0")/../../testing/x_display.sh"

x_start_server 320x240x24
other=$DISPLAY
x_server_options="-maxclients 64" x_start_server 320x240x24
export DREVALO_OWNER_DISPLAY=$DISPLAY

DISPLAY=$other "$tests" -display "$DREVALO_OWNER_DISPLAY" || fail "the clipboard read's tests failed"
echo "- again with DISPLAY unset"
env -u DISPLAY "$tests" -display "$DREVALO_OWNER_DISPLAY" \
    --gtest_filter='SelectionReader.ReadsOnTheDisplay*:SelectionReader.TakesOnlyText' ||
    fail "the clipboard read's tests failed with DISPLAY unset"
