#!/usr/bin/env bash
# Install what is missing, build, and start Drevalo.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh"
if [[ -x "$root/build/drevalo" ]]; then
    exec "$root/build/drevalo" "$@"
fi
exec "$root/build/drevalo-calc" --help
