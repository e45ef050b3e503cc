#!/usr/bin/env bash
# The AppStream metainfo must validate offline with no issue above pedantic severity.
set -euo pipefail
version=$(appstreamcli --version | sed -n 's/^AppStream version: *//p')
if dpkg --compare-versions "$version" ge 1.0; then
    exec appstreamcli validate --no-net --strict --pedantic --no-color "$1"
fi
# AppStream before 1.0 (Debian 12) does not know <developer>, the form 1.0 asks for in place of
# the deprecated <developer_name>, and notes it as an unknown tag. That one note is let through;
# any other issue fails as under --strict.
status=0
report=$(appstreamcli validate --no-net --pedantic --no-color "$1") || status=$?
echo "$report"
((status == 0)) || exit "$status"
others=$(grep -E '^[EWI]: ' <<<"$report" | grep -Ev '^I: [^ ]+: unknown-tag developer$' || true)
[[ -z $others ]] || { echo "FAIL: issues above pedantic severity" && exit 1; }
