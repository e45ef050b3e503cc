#!/usr/bin/env bash
# Builds the .deb with cpack into a scratch folder, unpacks it there and checks what a user
# installing it gets: the files, the control fields, consistent desktop metadata, and a
# drevalo-calc that runs from the unpacked tree.
# Usage: check_package.sh BUILD_DIR APP_ID ICON_SIZE...
set -euo pipefail
build=$1 app_id=$2
shift 2
icon_sizes=("$@")

scratch=$(mktemp -d "${TMPDIR:-/tmp}/drevalo-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" > "$scratch/cpack.log" 2>&1 \
    || { cat "$scratch/cpack.log"; exit 1; }
debs=("$scratch"/out/drevalo_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { cat "$scratch/cpack.log"; echo "FAIL: no single .deb"; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb")"

root="$scratch/root"
dpkg-deb -x "$deb" "$root"

# Files the package must carry.
expected=(
    usr/bin/drevalo
    usr/bin/drevalo-calc
    "usr/share/applications/$app_id.desktop"
    "usr/share/metainfo/$app_id.metainfo.xml"
    usr/share/man/man1/drevalo-calc.1.gz
    usr/share/doc/drevalo/copyright
)
for size in "${icon_sizes[@]}"; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for f in "${expected[@]}"; do
    [[ -f "$root/$f" ]] || fail "missing $f"
done
for f in usr/bin/drevalo usr/bin/drevalo-calc; do
    [[ -x "$root/$f" ]] || { fail "$f is not executable"; continue; }
    # System libraries only: a run path in /usr/bin would search beside the program first.
    dynamic=$(readelf -d "$root/$f")
    ! grep -Eq '\((RPATH|RUNPATH)\)' <<< "$dynamic" || fail "$f carries a run path"
done

# Nothing else: no headers, static libraries or test programs slip into the package.
while read -r f; do
    case "$f" in
        usr/bin/drevalo | usr/bin/drevalo-calc) ;;
        usr/share/applications/* | usr/share/metainfo/* | usr/share/icons/hicolor/*) ;;
        usr/share/man/man1/* | usr/share/doc/drevalo/*) ;;
        *) fail "unexpected file $f" ;;
    esac
done < <(cd "$root" && find . -type f -printf '%P\n' | sort)

# Each icon really is a PNG of its size.
for size in "${icon_sizes[@]}"; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    [[ -f "$icon" ]] || continue
    file -b "$icon" | grep -q "PNG image data, $size x $size," || fail "icon $size: $(file -b "$icon")"
done

# The manual page renders without complaints.
if [[ -f "$root/usr/share/man/man1/drevalo-calc.1.gz" ]]; then
    warnings=$(zcat "$root/usr/share/man/man1/drevalo-calc.1.gz" | LC_ALL=C.UTF-8 MANWIDTH=80 \
        man --warnings -l - 2>&1 >/dev/null || true)
    [[ -z "$warnings" ]] || fail "manual page warnings: $warnings"
fi

# Control fields.
field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == drevalo ]] || fail "Package: $(field Package)"
[[ $(field Section) == utils ]] || fail "Section: $(field Section)"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
[[ -n $(field Description) ]] || fail "no Description"
depends=$(field Depends)
echo "Depends: $depends"
# Debian 13 renamed libraries for 64-bit time: Qt Core is libqt6core6t64 there (it provides
# libqt6core6), so a name counts with or without the t64.
dep_names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<< "$depends" | sed 's/t64$//')
for dep in fonts-wqy-microhei libqt6core6 libqt6gui6 libqt6widgets6 libc6 libstdc++6; do
    grep -Fqx "$dep" <<< "$dep_names" || fail "Depends lacks $dep"
done

# The AppStream tree: metainfo, the desktop entry it launches and the icon it names.
appstreamcli validate-tree --no-net --no-color "$root" > "$scratch/tree.log" 2>&1 \
    || { cat "$scratch/tree.log"; fail "appstreamcli validate-tree"; }
icon_name=$(sed -n 's/^Icon=//p' "$root/usr/share/applications/$app_id.desktop")
[[ $icon_name == "$app_id" ]] || fail "desktop entry names icon '$icon_name'"

# drevalo-calc from the unpacked tree answers like the one in the build tree.
if unpacked=$("$root/usr/bin/drevalo-calc" 10); then
    built=$("$build/drevalo-calc" 10)
    [[ -n "$unpacked" && "$unpacked" == "$built" ]] \
        || fail "unpacked drevalo-calc 10 printed '$unpacked', the built one '$built'"
else
    fail "unpacked drevalo-calc 10 failed"
fi

if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "package checks passed"
