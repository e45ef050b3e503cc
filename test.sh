#!/usr/bin/env bash
# Install what building and testing need, build everything into build/, and run every test.
# Arguments go to ctest (-R ui. runs the window's tests alone); CTEST_PARALLEL_LEVEL sets its jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh" test
ctest --test-dir "$root/build" --output-on-failure --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"
