#!/usr/bin/env bash
# The Wayland clipboard read's tests, the test program a client of mutter
# (testing/wayland_display.sh) beside the owners it starts.
#
#   wayland_selection_reader_test.sh path/to/drevalo_wayland_selection_reader_tests
#       path/to/wayland_clipboard_owner SOURCE_DIR
set -uo pipefail
usage="usage: wayland_selection_reader_test.sh path/to/tests path/to/wayland_clipboard_owner SOURCE_DIR"
tests=${1:?$usage}
export DREVALO_WAYLAND_CLIPBOARD_OWNER=${2:?$usage}
source "${3:?$usage}/testing/wayland_display.sh"

wl_start_compositor
env -u DISPLAY "$tests" || fail "the Wayland clipboard read's tests failed"
