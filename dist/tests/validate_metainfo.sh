#!/usr/bin/env bash
# The AppStream metainfo must validate offline with no issue above pedantic severity.
set -euo pipefail
appstreamcli validate --no-net --strict --pedantic --no-color "$1"
