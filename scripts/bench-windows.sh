#!/usr/bin/env bash
# Keystroke and paste latency of sumora.exe's window under Wine, on a virtual
# display of its own (Xvfb with openbox) unless DISPLAY is set.
#
#   scripts/bench-windows.sh [repeats]
set -euo pipefail

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${SUMORA_WINDOWS_BUILD:-$source_dir/build/windows}"
bash "$source_dir/scripts/check-windows.sh" --build-only >/dev/null
cmake --build "$build_dir" --target sumora_latency >/dev/null

scratch="$(mktemp -d)"
cleanup() {
  WINEPREFIX="$scratch/prefix" wineserver -k 2>/dev/null || true
  [[ -n "${xvfb_pid:-}" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
if [[ -z "${DISPLAY:-}" ]]; then
  exec 3>"$scratch/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 50); do [[ -s "$scratch/display" ]] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$scratch/display")"
  openbox --sm-disable >/dev/null 2>&1 &
fi
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all
wine wineboot -i >/dev/null 2>&1 || true
wine "$build_dir/sumora_latency.exe" "${1:-21}"
