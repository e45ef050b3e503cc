#!/usr/bin/env bash
# The include check on a small tree that breaks each rule once beside includes that keep them
# (ui/tests/form1_test.cpp, desktop/tests/reader_test.cpp): it must fail and name exactly the
# includes in expected.txt.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
status=0
got=$(python3 "$here/../check_includes.py" "$here/fixture" 2>/dev/null) || status=$?
if [[ $status -ne 1 ]]; then
    echo "FAIL: the check exited with $status on the fixture, not 1"
    exit 1
fi
if ! diff -u "$here/expected.txt" - <<<"$got"; then
    echo "FAIL: the check named other includes than expected.txt (above: - expected, + found)"
    exit 1
fi
echo "ok: the check fails on the fixture and names its $(wc -l <"$here/expected.txt") faults"
