#!/usr/bin/env bash
# The desktop entry must pass desktop-file-validate without a single message (hints included).
set -euo pipefail
entry=$1
out=$(desktop-file-validate "$entry" 2>&1) || { echo "$out"; exit 1; }
if [[ -n "$out" ]]; then
    echo "$out"
    exit 1
fi
echo "desktop-file-validate: $entry passed"
