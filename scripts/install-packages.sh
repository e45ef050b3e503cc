#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those that are missing:
#
#   scripts/install-packages.sh run     to build and run (packages-run.txt)
#   scripts/install-packages.sh test    and to run every test (+ packages-test.txt)
#   scripts/install-packages.sh dev     and the development tools (+ packages-dev.txt)
#
# Silent when nothing is missing. Otherwise apt's output goes to build/apt.log, the terminal
# gets one line per step, and the end of the log when a step fails. Uses sudo only when not
# run as root.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
case ${1:-} in
run) lists=(run) what="building and running" ;;
test) lists=(run test) what="building, running and testing" ;;
dev) lists=(run test dev) what="building, testing and the development tools" ;;
*)
    echo "usage: $0 run|test|dev" >&2
    exit 2
    ;;
esac

# A list's line is a package, then, for one needed on some releases only, their code names
# ("qt6-base-private-dev bookworm").
release=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
wanted=()
declare -A optional=() # the development tools: one this release lacks is skipped, and said so
for list in "${lists[@]}"; do
    while IFS= read -r line || [[ -n $line ]]; do
        read -r pkg releases <<<"${line%%#*}"
        [[ -n $pkg ]] || continue
        [[ -z $releases || " $releases " == *" $release "* ]] || continue
        wanted+=("$pkg")
        [[ $list == dev ]] && optional[$pkg]=1
    done <"$root/scripts/packages-$list.txt"
done

# One query for the whole list; a package dpkg has never heard of is simply not printed.
declare -A present=()
while read -r pkg status; do
    [[ $status == installed ]] && present[$pkg]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${wanted[@]}" 2>/dev/null || true)
missing=()
for pkg in "${wanted[@]}"; do
    [[ -n ${present[$pkg]:-} ]] || missing+=("$pkg")
done
((${#missing[@]})) || exit 0

echo "setup: ${#missing[@]} of ${#wanted[@]} packages for $what are missing: ${missing[*]}"
as_root=()
if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
        echo "setup: installing needs root, and sudo is not installed. As root, run"
        echo "    apt-get install --no-install-recommends ${missing[*]}"
        echo "then run this again."
        exit 1
    fi
    echo "setup: installing needs root: asking sudo"
    if ! sudo -v; then
        echo "setup: sudo did not allow it. As root (su -), run"
        echo "    apt-get install --no-install-recommends ${missing[*]}"
        echo "then run this again."
        exit 1
    fi
    as_root=(sudo)
fi

mkdir -p "$root/build"
log=$root/build/apt.log
: >"$log"
step() {
    local title=$1
    shift
    printf 'setup: %s... ' "$title"
    echo "==== $*" >>"$log"
    if "$@" >>"$log" 2>&1; then
        echo done
        return
    fi
    echo FAILED
    echo "---- the end of $log:"
    tail -n 40 "$log"
    echo "----"
    echo "setup: apt-get failed (whole log: $log). Once it works by hand, run this again:"
    echo "    ${as_root[*]}${as_root:+ }apt-get install --no-install-recommends ${missing[*]}"
    exit 1
}
# apt waits for a lock another apt holds (an update running at login) instead of failing.
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
step "updating the package lists (apt-get update)" "${apt[@]}" update
# After the update apt knows what this release packages; a missing development tool is left out.
installable=()
for pkg in "${missing[@]}"; do
    # The whole answer first: grep -q ending the pipe early would fail it under pipefail.
    policy=$(apt-cache policy "$pkg" 2>/dev/null)
    if [[ -n ${optional[$pkg]:-} && $policy != *"Candidate: "[!\(]* ]]; then
        echo "setup: $pkg is not packaged for this release; what needs it says so when it runs"
        continue
    fi
    installable+=("$pkg")
done
((${#installable[@]})) || exit 0
missing=("${installable[@]}")
count="${#missing[@]} packages"
((${#missing[@]} > 1)) || count="1 package"
step "downloading and installing $count (apt-get install)" \
    "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
