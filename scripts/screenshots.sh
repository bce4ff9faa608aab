#!/usr/bin/env bash
# The README's pictures of the desktop windows: the Qt window and sumora.exe
# under Wine, each started in Chinese and in English with an everyday text
# pasted into it (amounts with words, a price times a count, a broken line
# repaired), on a virtual display of its own with a window manager.
#
#   scripts/screenshots.sh [--qt PATH] [--wine PATH.exe] OUTDIR
#
# writes OUTDIR/screenshot-zh.png and screenshot-en.png for --qt,
# OUTDIR/screenshot-windows-zh.png and screenshot-windows-en.png for --wine.
# Needs Xvfb, openbox, xdotool, xclip, xwininfo, import (imagemagick), and
# for --wine, wine (scripts/install-deps.sh --windows).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
qt="" exe="" out=""
while (($#)); do
  case "$1" in
    --qt) qt="$2"; shift 2 ;;
    --wine) exe="$2"; shift 2 ;;
    *) out="$1"; shift ;;
  esac
done
[[ -n "$out" && (-n "$qt" || -n "$exe") ]] || {
  echo "usage: scripts/screenshots.sh [--qt PATH] [--wine PATH.exe] OUTDIR" >&2
  exit 2
}
mkdir -p "$out"
out=$(cd "$out" && pwd)

# The texts pasted in: examples/picture-zh.txt and picture-en.txt, which the
# page's pictures show too.
declare -A text
for lang in zh en; do text[$lang]=$(cat "$root/examples/picture-$lang.txt"); done
declare -A locale=([zh]=zh_CN.UTF-8 [en]=en_US.UTF-8)

scratch=$(mktemp -d "${TMPDIR:-/tmp}/sumora-screenshots.XXXXXX")
app_pid=""
# shellcheck source=lib/virtual-display.sh
source "$root/scripts/lib/virtual-display.sh"
cleanup() {
  set +e
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null
  if [[ -d "$scratch/wine" ]]; then
    WINEPREFIX="$scratch/wine" wineserver -k >/dev/null 2>&1
    WINEPREFIX="$scratch/wine" wineserver -w >/dev/null 2>&1
  fi
  stop_virtual_display
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache"
export NO_AT_BRIDGE=1
unset WAYLAND_DISPLAY
start_virtual_display

# The visible window titled "Sumora", once it is framed; prints its id.
find_window() {
  local id
  for _ in $(seq 300); do
    for id in $(xdotool search --onlyvisible --name '^Sumora$' 2>/dev/null); do
      xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' &&
        { echo "$id"; return 0; }
    done
    sleep 0.2
  done
  return 1
}

# Pastes the text into the window's input box (which has the focus when the
# window opens) and takes the window with its frame.
shoot() {
  local lang="$1" file="$2" win info extents x y w h
  win=$(find_window) || { echo "screenshots: no window ($file)" >&2; return 1; }
  sleep 1
  printf '%s\n' "${text[$lang]}" | xclip -selection clipboard -i
  xdotool windowactivate --sync "$win" 2>/dev/null || true
  xdotool key --window "$win" --clearmodifiers ctrl+v
  sleep 2
  info=$(xwininfo -id "$win")
  extents=$(xprop -id "$win" _NET_FRAME_EXTENTS)
  [[ "$extents" =~ =\ *([0-9]+),\ *([0-9]+),\ *([0-9]+),\ *([0-9]+) ]]
  x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
  w=$(awk '/^ *Width:/ {print $2}' <<<"$info")
  h=$(awk '/^ *Height:/ {print $2}' <<<"$info")
  x=$((x - BASH_REMATCH[1])) y=$((y - BASH_REMATCH[3]))
  w=$((w + BASH_REMATCH[1] + BASH_REMATCH[2]))
  h=$((h + BASH_REMATCH[3] + BASH_REMATCH[4]))
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$file"
  echo "screenshots: $file"
}

stop_app() {
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}

for lang in zh en; do
  if [[ -n "$qt" ]]; then
    mkdir -p "$scratch/qt-$lang"
    cp "$qt" "$scratch/qt-$lang/sumora"
    (cd "$scratch/qt-$lang" && LANGUAGE= LC_ALL="${locale[$lang]}" \
      LANG="${locale[$lang]}" QT_QPA_PLATFORM=xcb exec ./sumora) \
      >"$scratch/qt-$lang.log" 2>&1 &
    app_pid=$!
    shoot "$lang" "$out/screenshot-$lang.png"
    stop_app
  fi
  if [[ -n "$exe" ]]; then
    export WINEPREFIX="$scratch/wine" WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree=;mshtml="
    if [[ ! -d "$WINEPREFIX" ]]; then
      timeout 180 wine wineboot --init >"$scratch/wineboot.log" 2>&1 || true
      wineserver -w || true
    fi
    mkdir -p "$scratch/exe-$lang"
    cp "$exe" "$scratch/exe-$lang/sumora.exe"
    (cd "$scratch/exe-$lang" && LANGUAGE= LC_ALL="${locale[$lang]}" \
      LANG="${locale[$lang]}" exec wine ./sumora.exe) \
      >"$scratch/exe-$lang.log" 2>&1 &
    app_pid=$!
    shoot "$lang" "$out/screenshot-windows-$lang.png"
    stop_app
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
  fi
done
