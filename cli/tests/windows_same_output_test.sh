#!/usr/bin/env bash
# drevalo-calc.exe under Wine writes byte for byte what the Linux drevalo-calc writes, on
# standard output and standard error, with the same exit status: each file of the fuzzers'
# corpus (sizes, numbers and bytes that are none) as standard input, then all of them as one.
#
#   windows_same_output_test.sh <drevalo-calc> <drevalo-calc.exe> <corpus dir>
#
# WINE names Wine's program (default: wine); WINEPREFIX its prefix.
set -euo pipefail
linux=$1
windows=$2
corpus=$3
wine=${WINE:-wine}
export WINEDEBUG=-all LC_ALL=C
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

mapfile -t inputs < <(find "$corpus" -type f | sort)
((${#inputs[@]} > 0)) || { echo "no inputs in $corpus"; exit 1; }
cat "${inputs[@]}" >"$scratch/all"
inputs+=("$scratch/all")

run() { # <output stem> <program...>, standard input from $input
    local stem=$1
    shift
    local status=0
    "$@" <"$input" >"$stem.out" 2>"$stem.err" || status=$?
    echo "$status" >"$stem.status"
}
differ=0
for input in "${inputs[@]}"; do
    run "$scratch/linux" "$linux"
    run "$scratch/windows" "$wine" "$windows"
    # Under load Wine now and then ends a program it has not started, with status 1 and not a
    # byte written: drevalo-calc writes on every input, so such a run is Wine's and is run again.
    if [[ ! -s $scratch/windows.out && ! -s $scratch/windows.err && -s $scratch/linux.out ]]; then
        echo "rerun: Wine wrote nothing for ${input#"$corpus"/}"
        run "$scratch/windows" "$wine" "$windows"
    fi
    for part in out err status; do
        if ! cmp -s "$scratch/linux.$part" "$scratch/windows.$part"; then
            echo "differs on ${input#"$corpus"/} ($part):"
            cmp "$scratch/linux.$part" "$scratch/windows.$part" | head -n 3 || true
            differ=$((differ + 1))
        fi
    done
done
lines=$(wc -l <"$scratch/all")
echo "${#inputs[@]} inputs ($lines lines in all), $differ differences"
((differ == 0))
