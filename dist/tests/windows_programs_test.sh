#!/usr/bin/env bash
# The Windows programs of a Windows build, as the release's zip holds them: each needs only DLLs
# that Windows itself ships (no C++ runtime, no Qt, no mingw-w64 DLL beside it), carries the
# project's version in its version information, and drevalo.exe its icon; the zip holds both
# programs, the licence and the read-me, in one folder.
#
#   windows_programs_test.sh <Windows build dir> <version>
set -uo pipefail
build=${1:?usage: windows_programs_test.sh <Windows build dir> <version>}
version=${2:?usage: windows_programs_test.sh <Windows build dir> <version>}
objdump=x86_64-w64-mingw32-objdump
windres=x86_64-w64-mingw32-windres
for tool in $objdump $windres python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Windows' own DLLs, as the programs name them; the api-ms-win-* API sets are Windows' too.
system_dlls=(ADVAPI32.dll AUTHZ.dll comdlg32.dll d3d11.dll d3d12.dll d3d9.dll DWrite.dll
    dwmapi.dll dxgi.dll GDI32.dll IMM32.dll KERNEL32.dll msvcrt.dll NETAPI32.dll ole32.dll
    OLEAUT32.dll SETUPAPI.dll SHCORE.dll SHELL32.dll SHLWAPI.dll USER32.dll USERENV.dll
    UxTheme.dll VERSION.dll WINMM.dll WS2_32.dll WTSAPI32.dll)
is_system_dll() {
    local known
    [[ $1 == api-ms-win-* ]] && return 0
    for known in "${system_dlls[@]}"; do
        [[ ${1,,} == "${known,,}" ]] && return 0
    done
    return 1
}
for program in drevalo drevalo-calc; do
    exe=$build/$program.exe
    [[ -f $exe ]] || { fail "$exe is missing"; continue; }
    mapfile -t dlls < <($objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | sort -u)
    ((${#dlls[@]} > 0)) || fail "$program.exe names no DLL at all"
    for dll in "${dlls[@]}"; do
        is_system_dll "$dll" ||
            fail "$program.exe needs $dll, which Windows does not ship"
    done
    resources=$($windres -i "$exe" -O rc 2>/dev/null)
    grep -q "VALUE \"ProductVersion\", \"$version\"" <<<"$resources" ||
        fail "$program.exe has no version information of $version"
    grep -q "VALUE \"OriginalFilename\", \"$program.exe\"" <<<"$resources" ||
        fail "$program.exe's version information names another file"
    echo "$program.exe: ${#dlls[@]} DLLs, version $version"
done
$windres -i "$build/drevalo.exe" -O rc 2>/dev/null | grep -q 'RT_GROUP_ICON' ||
    fail "drevalo.exe carries no icon"

zip=$build/drevalo-$version-windows-x86_64.zip
if [[ -f $zip ]]; then
    listed=$(python3 -c 'import sys, zipfile; print("\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))' \
        "$zip" | sort | tr '\n' ' ')
    folder=drevalo-$version-windows-x86_64
    expected="$folder/LICENSE.txt $folder/README.txt $folder/drevalo-calc.exe $folder/drevalo.exe "
    [[ $listed == "$expected" ]] || fail "the zip holds: $listed; not: $expected"
else
    fail "$zip is missing (cpack in the Windows build makes it)"
fi
((failed == 0)) && echo "PASS"
exit "$failed"
