#!/usr/bin/env bash
# Install what building and running need, build the program into build/, and start the window.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh" run
exec "$root/build/drevalo" "$@"
