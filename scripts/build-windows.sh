#!/usr/bin/env bash
# Builds the Windows programs, drevalo.exe and drevalo-calc.exe, and the release's zip, on
# Debian 12 or 13:
#
#   scripts/build-windows.sh [build dir]      (default: build-windows/)
#
# 1. The development packages (scripts/packages-dev.txt: mingw-w64, Ninja, Wine, ...).
# 2. Qt for Windows, made once per Qt version and kept: the release's own Qt source, of the
#    version of the installed qt6-base-dev, whose tools the cross-build uses (apt-get source
#    qt6-base; a deb-src entry for the release's main archive is added when there is none),
#    cross-built static with mingw-w64, in Release, without what the window does not use. It is
#    kept in $DREVALO_QT_CACHE/qt-<version>-windows (default ~/.cache/drevalo); its build's log
#    stays beside it.
# 3. The picture converter for this machine (<build dir>/host), which the cross-build runs.
# 4. The programs, with that Qt's qt-cmake, into <build dir>, and the zip,
#    <build dir>/drevalo-<version>-windows-x86_64.zip (cpack).
#
# CMAKE_BUILD_PARALLEL_LEVEL sets the jobs (default: one per processor), DREVALO_QT_JOBS
# those of Qt's build (default: the same). Installing packages and
# the deb-src entry need root: sudo is asked when not run as root. DREVALO_DEBIAN_MIRROR names
# the archive of the deb-src entry (default http://deb.debian.org/debian).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$root/build-windows}")
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
qt_jobs=${DREVALO_QT_JOBS:-$jobs}
say() { echo "build-windows: $*"; }
# Runs a long step with its output in a log; on failure, the log's end.
logged() {
    local log=$1
    shift
    if ! "$@" >>"$log" 2>&1; then
        echo "---- the end of $log:"
        tail -n 40 "$log"
        echo "----"
        say "failed: $* (whole log: $log)"
        exit 1
    fi
}

"$root/scripts/install-packages.sh" dev
for tool in x86_64-w64-mingw32-g++-posix ninja dpkg-source; do
    command -v "$tool" >/dev/null || {
        say "$tool is missing (scripts/packages-dev.txt); this release may not package it"
        exit 1
    }
done
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)

# The host's Qt tools (moc, rcc, lrelease) build Qt for Windows and the program: the source must
# be theirs, to the Debian revision.
version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
cache=${DREVALO_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/drevalo}
qt=$cache/qt-$version-windows
if [[ -f $qt/.complete ]]; then
    say "Qt $version for Windows: $qt (kept from an earlier run)"
else
    say "Qt $version for Windows: building it once into $qt"
    mkdir -p "$cache"
    work=$qt.work
    rm -rf "$qt" "$work"
    mkdir -p "$work"
    log=$qt.log
    : >"$log"
    if ! apt-get source --print-uris "qt6-base=$version" 2>/dev/null | grep -q "\.dsc"; then
        release=$(. /etc/os-release && echo "$VERSION_CODENAME")
        list=/etc/apt/sources.list.d/drevalo-deb-src.sources
        say "no deb-src entry gives qt6-base $version: adding $list ($release main)"
        printf '%s\n' "Types: deb-src" "URIs: ${DREVALO_DEBIAN_MIRROR:-http://deb.debian.org/debian}" \
            "Suites: $release" "Components: main" \
            "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
            "${as_root[@]}" tee "$list" >/dev/null
        logged "$log" "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update
    fi
    say "fetching Debian's Qt source (apt-get source qt6-base=$version)"
    (cd "$work" && logged "$log" apt-get source "qt6-base=$version")
    source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
    # Qt keeps the toolchain's path for its qt-cmake: a copy that lives as long as this Qt.
    mkdir -p "$qt"
    cp "$root/cmake/windows-toolchain.cmake" "$qt/windows-toolchain.cmake"
    # Static, so each program is one file. No OpenGL (the window paints in software; Qt's
    # dynamic OpenGL needs it too), D-Bus, SQL, network or print support; Debian's source leaves
    # out the tablet header (wintab.h) that the tablet events need.
    say "configuring Qt (log: $log)"
    logged "$log" cmake -G Ninja -S "$source_dir" -B "$work/build" \
        -DCMAKE_TOOLCHAIN_FILE="$qt/windows-toolchain.cmake" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -print-multiarch)/cmake" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$qt" \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_dbus=OFF -DFEATURE_sql=OFF \
        -DFEATURE_network=OFF -DFEATURE_printsupport=OFF -DFEATURE_tabletevent=OFF
    say "building Qt with $qt_jobs jobs (minutes: 6 on 8 cores)"
    logged "$log" cmake --build "$work/build" --parallel "$qt_jobs"
    logged "$log" cmake --install "$work/build"
    rm -rf "$work"
    touch "$qt/.complete"
    say "Qt $version for Windows is in $qt"
fi

# The picture converter runs on this machine: a build of it for this machine.
host=$build/host
if [[ ! -f $host/CMakeCache.txt ]]; then
    mkdir -p "$host"
    logged "$host/configure.log" cmake -S "$root" -B "$host" -DCMAKE_BUILD_TYPE=Release \
        -DDREVALO_BUILD_TESTS=OFF -DDREVALO_BUILD_TOOLS=OFF
fi
logged "$host/build.log" cmake --build "$host" --parallel "$jobs" --target drevalo-convert-picture

mkdir -p "$build"
if [[ ! -f $build/CMakeCache.txt ]]; then
    say "configuring $build with $qt/bin/qt-cmake"
    logged "$build/configure.log" "$qt/bin/qt-cmake" -G Ninja -S "$root" -B "$build" \
        -DCMAKE_BUILD_TYPE=Release -DDREVALO_WERROR=ON \
        -DDREVALO_BUILD_TESTS=OFF -DDREVALO_BUILD_TOOLS=OFF \
        -DDREVALO_HOST_PICTURE_CONVERTER="$host/assets/drevalo-convert-picture"
fi
say "building drevalo.exe and drevalo-calc.exe"
cmake --build "$build" --parallel "$jobs"
(cd "$build" && logged "$build/package.log" cpack)
say "done: $build/drevalo.exe, $build/drevalo-calc.exe and" \
    "$(cd "$build" && ls drevalo-*-windows-x86_64.zip)"
