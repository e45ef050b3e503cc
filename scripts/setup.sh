#!/usr/bin/env bash
# The set-up behind ./run.sh, ./test.sh and the development scripts: installs the packages the
# task needs (scripts/install-packages.sh), then configures and builds build/.
#
#   scripts/setup.sh run     build/ new: configured without tests, asset generator and
#                            benchmarks (none of their packages needed); an existing build/ keeps
#                            its configuration. Builds drevalo and drevalo-calc.
#   scripts/setup.sh test    build/ configured with everything (tests, asset generator,
#   scripts/setup.sh dev     benchmarks, warnings as errors) and all of it built.
#
# Quick when everything is already there. CMAKE_BUILD_PARALLEL_LEVEL sets the build's jobs.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
need=${1:-}
[[ $need == run || $need == test || $need == dev ]] || {
    echo "usage: $0 run|test|dev" >&2
    exit 2
}
"$root/scripts/install-packages.sh" "$need"

build=$root/build
cache=$build/CMakeCache.txt
configure() {
    echo "setup: configuring build/ ($1)"
    shift
    mkdir -p "$build"
    cmake -S "$root" -B "$build" "$@" >"$build/configure.log" 2>&1 || {
        cat "$build/configure.log"
        exit 1
    }
}
cached() { grep -qx "$1" "$cache" 2>/dev/null; }

if [[ $need == run ]]; then
    if [[ ! -f $cache ]]; then
        configure "the program alone" -DCMAKE_BUILD_TYPE=Release \
            -DDREVALO_BUILD_TESTS=OFF -DDREVALO_BUILD_TOOLS=OFF
    elif [[ $build/apt.log -nt $cache ]]; then
        configure "again, for the packages just installed"
    fi
    targets=(--target drevalo drevalo-calc)
else
    if ! cached 'DREVALO_BUILD_TESTS:BOOL=ON' || ! cached 'DREVALO_BUILD_TOOLS:BOOL=ON'; then
        configure "with the tests and the development tools" -DCMAKE_BUILD_TYPE=Release \
            -DDREVALO_WERROR=ON -DDREVALO_BUILD_TESTS=ON -DDREVALO_BUILD_TOOLS=ON
    elif [[ $build/apt.log -nt $cache ]]; then
        configure "again, for the packages just installed"
    fi
    targets=()
fi
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}"
