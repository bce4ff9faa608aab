#!/usr/bin/env bash
# Prints the command that runs a 64-bit Windows program under Wine (wine64,
# Debian's /usr/lib/wine/wine64, or wine), or nothing and status 1 when Wine
# is not installed.
for candidate in wine64 /usr/lib/wine/wine64 wine; do
  if command -v "$candidate" >/dev/null; then
    command -v "$candidate"
    exit 0
  fi
done
exit 1
