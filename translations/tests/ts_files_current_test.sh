#!/usr/bin/env bash
# The shipped .ts files are what lupdate makes of the sources, and every entry is finished:
# lupdate runs over the sources into scratch copies, which must come out byte for byte as
# shipped, with no entry unfinished, obsolete or vanished; and each translation keeps the %1,
# %2... of its source, where the code puts its numbers and the address.
#
#   ts_files_current_test.sh LUPDATE SCRATCH 'OPTION;...' 'SHIPPED.ts;...' SOURCE...
set -euo pipefail
lupdate=$1 scratch=$2
IFS=';' read -r -a options <<<"$3"
IFS=';' read -r -a shipped <<<"$4"
shift 4

rm -rf "$scratch"
mkdir -p "$scratch"
copies=()
for ts in "${shipped[@]}"; do
    [[ -f $ts ]] || { echo "FAIL: $ts is missing"; exit 1; }
    cp "$ts" "$scratch/"
    copies+=("$scratch/$(basename "$ts")")
done
"$lupdate" "${options[@]}" "$@" -ts "${copies[@]}" >"$scratch/lupdate.log" 2>&1 ||
    { cat "$scratch/lupdate.log"; echo "FAIL: lupdate failed"; exit 1; }

status=0
for ts in "${shipped[@]}"; do
    copy=$scratch/$(basename "$ts")
    if ! cmp -s "$ts" "$copy"; then
        echo "FAIL: $(basename "$ts") is not what lupdate makes of the sources." \
             "After a change to a translatable text or its place, build the" \
             "update_translations target and translate what it marks. Without such a" \
             "change do not: the difference is this machine's lupdate (another Qt), and" \
             "its rewrite would differ from other machines':"
        diff -u "$ts" "$copy" | head -n 40
        status=1
    fi
    for kind in unfinished obsolete vanished; do
        if grep -q "type=\"$kind\"" "$copy"; then
            echo "FAIL: $(basename "$ts") has $kind entries:"
            grep -B3 "type=\"$kind\"" "$copy" | grep '<source>' | head -n 20
            status=1
        fi
    done
done
# A number the code holds reaches a text as %1, %2...: each translation keeps its source's.
python3 - "${shipped[@]}" <<'CHECK' || status=1
import re
import sys
import xml.etree.ElementTree as ET

bad = 0
for path in sys.argv[1:]:
    for message in ET.parse(path).iter("message"):
        source = message.findtext("source") or ""
        translation = message.findtext("translation") or ""
        want = sorted(set(re.findall(r"%\d+", source)))
        got = sorted(set(re.findall(r"%\d+", translation)))
        if translation and want != got:
            print("FAIL: %s: %r translated as %r: it holds %s where the source holds %s"
                  % (path.rsplit("/", 1)[-1], source, translation, got or "no %N", want or "none"))
            bad += 1
sys.exit(1 if bad else 0)
CHECK
((status == 0)) && echo "PASS: ${#shipped[@]} .ts files current and finished"
exit $status
