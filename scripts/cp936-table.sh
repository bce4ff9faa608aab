#!/usr/bin/env bash
# Regenerates src/text/cp936_table.inc, the code page 936 table the core
# carries, from Windows' own conversion: cross-builds
# scripts/cp936_table_dump.cpp with MinGW-w64 and runs it under Wine (or copy
# the .exe to Windows and run it there). Needed only to check or rebuild the
# table; the build never runs it.
#
# Needs: g++-mingw-w64-x86-64-posix, wine64.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
x86_64-w64-mingw32-g++-posix -O2 -static "$root/scripts/cp936_table_dump.cpp" \
  -o "$work/dump.exe"
wine=""
for candidate in wine64 /usr/lib/wine/wine64 wine; do
  if command -v "$candidate" >/dev/null; then
    wine="$(command -v "$candidate")"
    break
  fi
done
[[ -n "$wine" ]] || { echo "cp936-table: wine64 not found" >&2; exit 1; }
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
"$wine" wineboot --init >/dev/null 2>&1 || true
"$wine" "$work/dump.exe" | tr -d '\r' >"$work/table.inc"
# 126 leads x 191 trails.
count=$(grep -v '^//' "$work/table.inc" | grep -o '0x' | wc -l)
[[ "$count" -eq 24066 ]] || { echo "cp936-table: $count entries" >&2; exit 1; }
mv "$work/table.inc" "$root/src/text/cp936_table.inc"
echo "cp936-table: wrote src/text/cp936_table.inc"
