#!/usr/bin/env bash
# known_abort_rerun.sh runs a test a second time after Qt 6.4's known abort on Wayland, and
# after nothing else. Each case runs a small window test (the fixture below, on x_display.sh's
# fail) whose "program" ends as the case says, under the rerun script.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/drevalo-rerun.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

cat >"$scratch/fixture.sh" <<'FIXTURE'
# The test: starts the "program" of this run (runs counts them; ending<run> is its script),
# waits for its end, then passes
# if it ended with status 0 and fails otherwise, as a window test fails when its window dies.
source "$TESTING/x_display.sh"
run=$(($(cat "$RUNS" 2>/dev/null || echo 0) + 1))
echo "$run" >"$RUNS"
export QT_QPA_PLATFORM=$PLATFORM
bash "$SCRATCH/ending$run" >>"$work/app.log" 2>&1 &
app_pid=$!
until_true 10 app_ended
((app_rc == 0)) || fail "the window is gone (exit status $app_rc)"
echo PASS
FIXTURE

heap_abort='echo "QMutex: destroying locked mutex" >&2; echo "malloc(): unaligned tcache chunk detected" >&2; kill -ABRT $$'
plain_abort='echo "a fault of our own" >&2; kill -ABRT $$'
heap_exit='echo "free(): double free detected in tcache 2" >&2; exit 1'
failures=0
# case NAME PLATFORM WANTED_STATUS WANTED_RUNS ENDING...: the ENDINGs of the program, run by run.
case_() {
    local name=$1 platform=$2 want_status=$3 want_runs=$4 status runs
    shift 4
    rm -f "$scratch/runs" "$scratch"/ending*
    local i=1 ending
    for ending in "$@" "exit 0"; do
        echo "$ending" >"$scratch/ending$i"
        i=$((i + 1))
    done
    TESTING="$here/.." SCRATCH=$scratch RUNS="$scratch/runs" PLATFORM=$platform \
        bash "$here/../known_abort_rerun.sh" "$scratch/fixture.sh" >"$scratch/out" 2>&1
    status=$?
    runs=$(cat "$scratch/runs")
    if ((status != want_status || runs != want_runs)); then
        echo "FAIL: $name: exit status $status after $runs runs, not $want_status after $want_runs"
        sed 's/^/    /' "$scratch/out"
        failures=$((failures + 1))
    fi
}
case_ "known abort, then a pass" wayland 0 2 "$heap_abort" "exit 0"
case_ "known abort twice" wayland 1 2 "$heap_abort" "$heap_abort"
case_ "known abort, then another failure" wayland 1 2 "$heap_abort" "exit 3"
case_ "abort without the heap check" wayland 1 1 "$plain_abort"
case_ "heap check without the abort" wayland 1 1 "$heap_exit"
case_ "known abort on X11" xcb 1 1 "$heap_abort"
case_ "a pass" wayland 0 1 "exit 0"
((failures == 0)) || exit 1
echo PASS
