#!/usr/bin/env bash
# Drives the calculator window from outside, as a person would, on a virtual
# display of its own (Xvfb with openbox), and checks what it shows against
# sumora-calc. The same cases run against either window:
#
#   scripts/window-suite.sh --qt PATH          the Qt window (Linux)
#   scripts/window-suite.sh --wine PATH.exe    sumora.exe under Wine
#
# Options:
#   --calc PATH    sumora-calc, which gives the expected results
#                  (default: build/default/sumora-calc)
#   --places PATH  control_places, which tells where the window model puts
#                  each control for a client size (default:
#                  build/default/control_places)
#   --only GROUP   run one group of cases: results or size (default: both)
#   --keep         keep the scratch folder even when every case passes
#   --lang LOCALE  the user's language the window starts in, as LANG and
#                  LC_ALL (default zh_CN.UTF-8: the Chinese captions)
#
# The program is copied into a scratch folder of its own, so the settings
# file it writes beside itself is the suite's. Each case prints PASS or FAIL
# with what it saw; a failing case leaves a screenshot in the scratch folder,
# which is then kept. The last line counts the cases; the exit status is
# non-zero when any case failed.
#
# Needs: Xvfb, openbox, xdotool, xclip, xwininfo and xprop (x11-utils),
# import (imagemagick); for --wine, wine64 (scripts/install-deps.sh).
# Environment: WINDOW_SUITE_TIMEOUT_SCALE multiplies every time limit
# (default 1; Wine runs use 3).
set -uo pipefail

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

usage() {
  sed -n '2,29p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
  exit "${1:-0}"
}

die() {
  echo "window-suite: $*" >&2
  exit 2
}

shell="" program="" calc="$source_dir/build/default/sumora-calc"
places="$source_dir/build/default/control_places"
only="all" keep=false lang="zh_CN.UTF-8"
while (($#)); do
  case "$1" in
    --qt | --wine)
      (($# >= 2)) || die "$1 needs a path"
      shell="${1#--}" program="$2"
      shift 2
      ;;
    --calc)
      (($# >= 2)) || die "--calc needs a path"
      calc="$2"
      shift 2
      ;;
    --places)
      (($# >= 2)) || die "--places needs a path"
      places="$2"
      shift 2
      ;;
    --only)
      (($# >= 2)) || die "--only needs results or size"
      only="$2"
      shift 2
      ;;
    --keep)
      keep=true
      shift
      ;;
    --lang)
      (($# >= 2)) || die "--lang needs a locale such as en_US.UTF-8"
      lang="$2"
      shift 2
      ;;
    -h | --help) usage 0 ;;
    *) die "unknown argument: $1 (try --help)" ;;
  esac
done
[[ -n "$shell" ]] || die "say which window: --qt PATH or --wine PATH.exe"
[[ -f "$program" ]] || die "no program at $program"
[[ -x "$calc" ]] || die "no sumora-calc at $calc (build it: make build)"
[[ -x "$places" ]] || die "no control_places at $places (build it: make build)"
case "$only" in all | results | size) ;; *) die "unknown group: $only" ;; esac

for tool in Xvfb openbox xdotool xclip xwininfo xprop import; do
  command -v "$tool" >/dev/null ||
    die "$tool not found (bash scripts/install-deps.sh installs it)"
done

wine="" wineserver=""
if [[ "$shell" == wine ]]; then
  for candidate in wine64 /usr/lib/wine/wine64 wine; do
    if command -v "$candidate" >/dev/null; then
      wine="$(command -v "$candidate")"
      break
    fi
  done
  for candidate in wineserver64 /usr/lib/wine/wineserver64 wineserver; do
    if command -v "$candidate" >/dev/null; then
      wineserver="$(command -v "$candidate")"
      break
    fi
  done
  [[ -n "$wine" && -n "$wineserver" ]] ||
    die "wine64 not found (bash scripts/install-deps.sh installs it)"
fi

scale="${WINDOW_SUITE_TIMEOUT_SCALE:-}"
if [[ -z "$scale" ]]; then
  if [[ "$shell" == wine ]]; then scale=3; else scale=1; fi
fi
[[ "$scale" =~ ^[1-9][0-9]*$ ]] || die "WINDOW_SUITE_TIMEOUT_SCALE: a whole number, 1 or more"

# ---------------------------------------------------------------------------
# Scratch folder, display, window manager; all of it goes at the end
# ---------------------------------------------------------------------------

scratch="$(mktemp -d "${TMPDIR:-/tmp}/sumora-window-suite.XXXXXX")"
app_dir="$scratch/app"
mkdir -p "$app_dir" "$scratch/cache" "$scratch/config" "$scratch/runtime"
chmod 700 "$scratch/runtime"
if [[ "$shell" == qt ]]; then
  app="$app_dir/sumora"
else
  app="$app_dir/sumora.exe"
fi
cp "$program" "$app"
chmod +x "$app"
settings="$app_dir/sumora_setting.ini"

xvfb_pid="" openbox_pid="" app_pid=""
passed=0 failed=0 started_ms=0

cleanup() {
  set +e
  if [[ -n "$app_pid" ]] && kill -0 "$app_pid" 2>/dev/null; then
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
  fi
  if [[ "$shell" == wine && -d "$scratch/wine" ]]; then
    WINEPREFIX="$scratch/wine" "$wineserver" -k >/dev/null 2>&1
    WINEPREFIX="$scratch/wine" "$wineserver" -w >/dev/null 2>&1
  fi
  # The clipboard helpers (xclip) end with the display they serve.
  [[ -n "$openbox_pid" ]] && kill "$openbox_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  if ((failed > 0)) || $keep; then
    rm -rf "$scratch/wine"
    echo "window-suite: kept $scratch"
  else
    rm -rf "$scratch"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export XDG_CACHE_HOME="$scratch/cache" XDG_CONFIG_HOME="$scratch/config"
export XDG_RUNTIME_DIR="$scratch/runtime" NO_AT_BRIDGE=1
unset WAYLAND_DISPLAY

now_ms() {
  local t="${EPOCHREALTIME/[.,]/}"
  echo $((t / 1000))
}

# Runs a command until it succeeds or SECONDS (times the scale) have passed.
poll() {
  local seconds="$1" interval="$2"
  shift 2
  local deadline=$(($(now_ms) + seconds * scale * 1000))
  while true; do
    "$@" && return 0
    (($(now_ms) < deadline)) || return 1
    sleep "$interval"
  done
}

# A display of its own: Xvfb picks a free number and writes it when ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
  3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
display_ready() { [[ -s "$scratch/display" ]]; }
poll 10 0.1 display_ready || die "Xvfb did not start (see $scratch/xvfb.log)"
DISPLAY=":$(tr -d '[:space:]' <"$scratch/display")"
export DISPLAY

openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
openbox_pid=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
poll 10 0.1 wm_ready || die "openbox did not start (see $scratch/openbox.log)"

if [[ "$shell" == wine ]]; then
  export WINEPREFIX="$scratch/wine" WINEDEBUG=-all
  # No installer dialogs for the .NET and HTML engines in a new prefix.
  export WINEDLLOVERRIDES="mscoree=;mshtml="
  echo "window-suite: making a Wine prefix"
  timeout $((120 * scale)) "$wine" wineboot --init >"$scratch/wineboot.log" 2>&1 || true
  "$wineserver" -w >/dev/null 2>&1 || true
fi

# ---------------------------------------------------------------------------
# The window: starting, finding, its geometry, clicks and keys
# ---------------------------------------------------------------------------

runs=0 win=""
x=0 y=0 cw=0 ch=0 fl=0 fr=0 ft=0 fb=0

start_app() {
  runs=$((runs + 1))
  local log="$scratch/app-$runs.log"
  # The user's language: Qt reads LANGUAGE before the others, Wine LC_ALL.
  local -a user=(env LANG="$lang" LC_ALL="$lang" LANGUAGE=)
  if [[ "$shell" == qt ]]; then
    (cd "$app_dir" && QT_QPA_PLATFORM=xcb exec "${user[@]}" "$app") >"$log" 2>&1 &
  else
    (cd "$app_dir" && exec "${user[@]}" "$wine" "$app") >"$log" 2>&1 &
  fi
  app_pid=$!
  win=""
}

app_running() { [[ -n "$app_pid" ]] && kill -0 "$app_pid" 2>/dev/null; }
app_gone() { ! app_running; }

stop_app() {
  if app_running; then
    kill "$app_pid" 2>/dev/null
    poll 10 0.1 app_gone || kill -9 "$app_pid" 2>/dev/null
  fi
  wait "$app_pid" 2>/dev/null
  app_pid=""
}

# Reads the client area's place and size and the frame of the window.
read_geometry() {
  local info extents
  info="$(xwininfo -id "$win" 2>/dev/null)" || return 1
  extents="$(xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null)" || return 1
  x="$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")"
  y="$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")"
  cw="$(awk '/^ *Width:/ {print $2}' <<<"$info")"
  ch="$(awk '/^ *Height:/ {print $2}' <<<"$info")"
  [[ "$extents" =~ =\ *([0-9]+),\ *([0-9]+),\ *([0-9]+),\ *([0-9]+) ]] || return 1
  fl="${BASH_REMATCH[1]}" fr="${BASH_REMATCH[2]}"
  ft="${BASH_REMATCH[3]}" fb="${BASH_REMATCH[4]}"
  [[ -n "$x" && -n "$y" && -n "$cw" && -n "$ch" ]]
}

# The outer size is the client size plus the window's frame. The Qt window's
# frame is the one the window manager draws (_NET_FRAME_EXTENTS). Under Wine
# the X window is the client area and openbox draws a frame of its own, while
# the program sees, and stores, its size with Wine's Win32 frame, which is
# drawn nowhere: the suite learns that one from the first start, whose outer
# size is the default 400 x 400.
win32_frame_width=8 win32_frame_height=27
frame_width() {
  if [[ "$shell" == wine ]]; then echo "$win32_frame_width"; else echo $((fl + fr)); fi
}
frame_height() {
  if [[ "$shell" == wine ]]; then echo "$win32_frame_height"; else echo $((ft + fb)); fi
}
outer_width() { echo $((cw + $(frame_width))); }
outer_height() { echo $((ch + $(frame_height))); }
outer_size() { echo "$(outer_width) x $(outer_height)"; }

# The visible window titled exactly "Sumora", once the window manager has
# framed it (hidden helper windows carry the same title).
find_window() {
  app_running || return 1
  local id
  for id in $(xdotool search --onlyvisible --name '^Sumora$' 2>/dev/null); do
    win="$id"
    read_geometry && ((cw > 20 && ch > 20)) && return 0
  done
  win=""
  return 1
}

outer_is() { read_geometry && [[ "$(outer_size)" == "$1 x $2" ]]; }
client_is() { read_geometry && ((cw == $1 && ch == $2)); }

# Waits until the geometry reads the same three times in a row.
last_geometry=""
stable_count=0
geometry_settled() {
  read_geometry || return 1
  local now="$x $y $cw $ch $fl $fr $ft $fb"
  if [[ "$now" == "$last_geometry" ]]; then
    stable_count=$((stable_count + 1))
  else
    stable_count=0 last_geometry="$now"
  fi
  ((stable_count >= 2))
}
wait_settled() {
  last_geometry="" stable_count=0
  poll 10 0.2 geometry_settled
}

# Where a control is in client coordinates for the client size now, as the
# window model places it: sets px, py, pw, ph. The model's answer for a size
# is asked once.
places_size=""
place_of() {
  px="" py="" pw="" ph=""
  if [[ "$places_size" != "$cw $ch" ]]; then
    "$places" "$cw" "$ch" >"$scratch/places.txt" || die "control_places failed"
    places_size="$cw $ch"
  fi
  read -r px py pw ph < <(awk -v name="$1" '$1 == name {print $2, $3, $4, $5}' \
    "$scratch/places.txt")
  [[ -n "$ph" ]] || die "control_places knows no control $1"
}

# Moves the pointer and clicks. (mousemove --sync waits for a motion, which
# never comes when the pointer is there already.)
pointer_at() {
  local location
  location="$(xdotool getmouselocation 2>/dev/null)"
  [[ "$location" == "x:$1 y:$2 "* ]]
}
move_pointer() {
  pointer_at "$1" "$2" || xdotool mousemove --sync "$1" "$2"
}
click_at() {
  move_pointer $((x + $1)) $((y + $2))
  xdotool click 1
  sleep 0.1
}
# Clicks a control in its middle, or OFFSET pixels from its left end.
click_control() {
  place_of "$1"
  click_at $((px + ${2:-$((pw / 2))})) $((py + ph / 2))
}
click_input() { click_control InputBox; }
click_output() { click_control OutputBox; }
click_clear() { click_control ClearButton; }
click_copy() { click_control CopyButton; }
click_decimals() { click_control DecimalsBox; }
click_about() { click_control AboutLink; }
scientific_on=false
click_scientific() {
  # On the box at the check box's left end.
  click_control ScientificCheck 7
  if $scientific_on; then scientific_on=false; else scientific_on=true; fi
}

keys() { xdotool key --delay 100 "$@"; }

# ---------------------------------------------------------------------------
# The clipboard
# ---------------------------------------------------------------------------

clipboard() {
  timeout $((20 * scale)) xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null |
    tr -d '\r'
}

clipboard_is_file() { cmp -s <(clipboard) <(tr -d '\r' <"$1"); }

# Puts a file's text on the clipboard and waits until the clipboard gives it
# back. Wine takes a moment to learn of a new owner of the selection.
set_clipboard_file() {
  xclip -i -selection clipboard -t UTF8_STRING <"$1" >/dev/null 2>&1
  poll 10 0.1 clipboard_is_file "$1" || return 1
  [[ "$shell" == wine ]] && sleep 0.5
  return 0
}

set_clipboard_text() {
  printf '%s' "$1" >"$scratch/clip.txt"
  set_clipboard_file "$scratch/clip.txt"
}

sentinel="window-suite: nothing was copied"

# ---------------------------------------------------------------------------
# Expected results and reading the result box back
# ---------------------------------------------------------------------------

# expected FILE [sumora-calc options...]: sumora-calc's lines for FILE.
expected() {
  local input="$1"
  shift
  "$calc" "$@" "$input" >"$scratch/expected.txt"
}

# The clipboard's text once it is no longer the marker, in seen.txt.
copied() {
  clipboard >"$scratch/seen.txt"
  [[ "$(cat "$scratch/seen.txt")" != "$sentinel" ]]
}

# What the clipboard held against what was expected, in one line.
describe_difference() {
  local seen_lines expected_lines
  seen_lines="$(wc -l <"$scratch/seen.txt")"
  expected_lines="$(wc -l <"$scratch/expected.txt")"
  if [[ "$(cat "$scratch/seen.txt")" == "$sentinel" ]]; then
    echo "the copy button put nothing on the clipboard (expected $expected_lines lines)"
    return
  fi
  echo -n "saw $seen_lines lines, expected $expected_lines; "
  diff "$scratch/expected.txt" "$scratch/seen.txt" | grep '^[<>]' | head -4 |
    sed 's/^</expected:/; s/^>/saw:/' | cut -c1-100 | paste -sd '|' -
}

# Puts a marker on the clipboard, presses the copy button, waits until the
# clipboard changes and checks that it holds exactly the expected lines
# (CR LF read as LF). The button is pressed once: the program handles the
# press after everything typed or pasted before it.
results_are_expected() {
  local seconds="${1:-10}"
  set_clipboard_text "$sentinel" || {
    detail="could not put a marker text on the clipboard"
    return 1
  }
  click_copy
  if poll "$seconds" 0.25 copied && cmp -s "$scratch/seen.txt" "$scratch/expected.txt"; then
    detail="$(wc -l <"$scratch/expected.txt") result lines as sumora-calc gives them"
    return 0
  fi
  detail="$(describe_difference)"
  return 1
}

# Replaces the input box's text with FILE's, through the clipboard; the old
# text is selected with the keys every edit box knows.
paste_input() {
  set_clipboard_file "$1" || {
    detail="could not put the input on the clipboard"
    return 1
  }
  click_input
  keys ctrl+End ctrl+shift+Home ctrl+v
}

# ---------------------------------------------------------------------------
# Cases
# ---------------------------------------------------------------------------

detail=""
case_number=0

# run_case NAME FUNCTION: runs one case and reports it.
run_case() {
  local name="$1" function="$2" start
  case_number=$((case_number + 1))
  detail=""
  start=$(now_ms)
  # Where the window is now: the clicks of the case are placed from it.
  [[ -n "$win" ]] && read_geometry
  if [[ -n "$win" ]] && "$function"; then
    passed=$((passed + 1))
    report PASS "$name" "$start"
  else
    [[ -n "$win" ]] || detail="${detail:-no window to try it on}"
    failed=$((failed + 1))
    report FAIL "$name" "$start"
    local shot
    shot="$scratch/fail-$(printf '%02d' "$case_number")-${name//[^a-zA-Z0-9]/-}.png"
    if ! app_running && [[ -f "$scratch/before-esc.png" ]]; then
      mv "$scratch/before-esc.png" "$shot"
      echo "      screenshot (before Esc): $shot"
    elif import -window root "$shot" 2>/dev/null; then
      echo "      screenshot: $shot"
    fi
  fi
  rm -f "$scratch/before-esc.png"
}

report() {
  local verdict="$1" name="$2" start="$3" elapsed
  elapsed=$(($(now_ms) - start))
  printf '%s  %s (%d.%d s): %s\n' "$verdict" "$name" $((elapsed / 1000)) \
    $((elapsed % 1000 / 100)) "$detail"
}

# Starts the program and waits for its window; a start that gives no window
# is a failed case, and the cases of that run then fail for want of one.
start_window() {
  local what="$1" start
  start=$(now_ms)
  start_app
  if poll 60 0.2 find_window && wait_settled; then
    echo "      $what: window $win, client $cw x $ch at $x, $y, outer $(outer_size) ($(($(now_ms) - start)) ms)"
    return 0
  fi
  case_number=$((case_number + 1))
  failed=$((failed + 1))
  if app_running; then
    detail="the program runs but shows no framed window titled Sumora"
  else
    detail="the program ended without a window (see $scratch/app-$runs.log)"
  fi
  report FAIL "$what" "$start"
  stop_app
  win=""
  return 1
}

settings_value() {
  [[ -f "$settings" ]] || return 0
  tr -d '\r' <"$settings" | awk -F= -v key="$1" '
    /^\[/ { in_window = ($0 == "[window]") }
    in_window && $1 == key { print $2; exit }'
}

# Presses Esc in the input box, waits for the program to end and checks that
# the settings file holds the outer size: WIDTH HEIGHT.
close_with_esc_stores() {
  local want_width="$1" want_height="$2"
  click_input
  # The window is gone when a failure is found: keep its last look.
  import -window root "$scratch/before-esc.png" 2>/dev/null
  keys Escape
  if ! poll 20 0.1 app_gone; then
    detail="the program still runs 20 s after Esc"
    stop_app
    return 1
  fi
  wait "$app_pid" 2>/dev/null
  app_pid="" win=""
  local height width
  height="$(settings_value hieght)" width="$(settings_value width)"
  if [[ "$width" == "$want_width" && "$height" == "$want_height" ]]; then
    detail="closed; sumora_setting.ini holds width=$width hieght=$height"
    return 0
  fi
  if [[ ! -f "$settings" ]]; then
    detail="closed, but no sumora_setting.ini beside the program"
  else
    detail="closed; sumora_setting.ini holds width=${width:-none} hieght=${height:-none}, expected $want_width x $want_height"
  fi
  return 1
}

# The fixtures: everyday lines with text around the arithmetic, Chinese and
# full-width characters, a blank line and lines that cannot be computed.
cat >"$scratch/mixed.txt" <<'EOF'
午餐 35.5 + 饮料 12
1+2*3
(2+3)*4.5

1/3
1/0
-5
3*-2
房租 2,000 + 水电 150.5
１＋２×３
2^3
8/(2(1+1))
.5++2)(
99999999*99999999
0.1+0.2
EOF
printf '%s' "$(cat "$scratch/mixed.txt")" >"$scratch/mixed.txt"

cat >"$scratch/scientific.txt" <<'EOF'
sqrt(16)+2^3
50%*8
abs(-3)*2
2^10
1/3
30%
exp(0)+log(1)
价格 sqrt(2)*2
EOF
printf '%s' "$(cat "$scratch/scientific.txt")" >"$scratch/scientific.txt"

case_first_size() {
  if [[ "$shell" == wine ]]; then
    local width=$((400 - cw)) height=$((400 - ch))
    if ((width > 0 && width < 64 && height > width && height < 96)); then
      win32_frame_width=$width win32_frame_height=$height
      detail="no settings file: client $cw x $ch, outer 400 x 400 with a Win32 frame of $width x $height"
      return 0
    fi
    detail="no settings file: client $cw x $ch is not 400 x 400 less a window frame (taking Wine's usual $win32_frame_width x $win32_frame_height)"
    return 1
  fi
  if poll 10 0.2 outer_is 400 400; then
    detail="no settings file: outer size 400 x 400 (client $cw x $ch)"
    return 0
  fi
  detail="no settings file: outer size $(outer_size), expected 400 x 400"
  return 1
}

# Standard mode and an empty decimals box, whatever a failed case left.
reset_options() {
  $scientific_on && click_scientific
  click_decimals
  keys End shift+Home BackSpace
}

case_typed() {
  reset_options
  click_input
  keys ctrl+End ctrl+shift+Home BackSpace 1 plus 2 Return 3 asterisk 4 Return 2 0 slash 8
  printf '1+2\n3*4\n20/8' >"$scratch/typed.txt"
  expected "$scratch/typed.txt"
  results_are_expected
}

case_pasted() {
  reset_options
  paste_input "$scratch/mixed.txt" || return 1
  expected "$scratch/mixed.txt"
  results_are_expected
}

case_scientific() {
  reset_options
  paste_input "$scratch/scientific.txt" || return 1
  expected "$scratch/scientific.txt"
  results_are_expected || {
    detail="before the check box: $detail"
    return 1
  }
  click_scientific
  expected "$scratch/scientific.txt" --scientific
  results_are_expected || {
    detail="scientific on: $detail"
    return 1
  }
  local on="$detail"
  click_scientific
  expected "$scratch/scientific.txt"
  results_are_expected || {
    detail="scientific off again: $detail"
    return 1
  }
  detail="on: $on; off again: standard results"
}

case_decimals() {
  reset_options
  paste_input "$scratch/mixed.txt" || return 1
  click_decimals
  keys End 2
  expected "$scratch/mixed.txt" --decimals 2
  results_are_expected
}

case_decimals_letters() {
  reset_options
  paste_input "$scratch/mixed.txt" || return 1
  click_decimals
  keys a 1 b 2 c period
  set_clipboard_text "$sentinel" || return 1
  click_decimals
  keys End shift+Home ctrl+c
  local box=""
  poll 10 0.2 copied && box="$(cat "$scratch/seen.txt")"
  if [[ "$box" != 12 ]]; then
    detail="typed a 1 b 2 c . into the decimals box; it reads \"${box:-(nothing copied)}\", expected \"12\""
    return 1
  fi
  expected "$scratch/mixed.txt" --decimals 12
  results_are_expected || {
    detail="the box reads 12, but the results: $detail"
    return 1
  }
  click_decimals
  keys End BackSpace BackSpace
  expected "$scratch/mixed.txt"
  results_are_expected || {
    detail="the box emptied: $detail"
    return 1
  }
  detail="a 1 b 2 c . typed, the box reads 12 and the results have 12 decimals; emptied, automatic form again"
}

case_clear() {
  reset_options
  click_clear
  set_clipboard_text "$sentinel" || return 1
  click_copy
  # Nothing to wait for: a copy with no results leaves the clipboard alone.
  sleep $((scale > 1 ? 3 : 1))
  local after
  after="$(clipboard)"
  if [[ "$after" != "$sentinel" ]]; then
    detail="after CE the copy button still copied: $(head -c 80 <<<"$after" | head -1)"
    return 1
  fi
  click_input
  keys 7
  printf '7' >"$scratch/seven.txt"
  expected "$scratch/seven.txt"
  results_are_expected || {
    detail="after CE and typing 7: $detail"
    return 1
  }
  detail="CE left no results to copy; typing 7 then gives the one line 7=7"
}

case_select_all() {
  reset_options
  paste_input "$scratch/mixed.txt" || return 1
  click_input
  keys ctrl+a 9
  printf '9' >"$scratch/nine.txt"
  expected "$scratch/nine.txt"
  results_are_expected || {
    detail="ctrl+a then 9 in the input box: $detail"
    return 1
  }
  detail="ctrl+a then 9 in the input box leaves the one line 9=9"
}

# Reads the input box back through the clipboard into FILE.
read_input() {
  set_clipboard_text "$sentinel" || return 1
  click_input
  keys ctrl+End ctrl+shift+Home ctrl+c
  poll 10 0.2 copied || return 1
  cp "$scratch/seen.txt" "$1"
}

case_about() {
  reset_options
  printf '1+1' >"$scratch/one-line.txt"
  paste_input "$scratch/one-line.txt" || return 1
  click_about
  # The link turns scientific mode on by itself.
  scientific_on=true
  if ! read_input "$scratch/about.txt"; then
    detail="could not read the input box back"
    return 1
  fi
  local lines last
  lines=$(($(wc -l <"$scratch/about.txt") + 1))
  last="$(tail -n 1 "$scratch/about.txt")"
  if ((lines != 11)) || [[ "$last" != *?1+1 ]]; then
    detail="the input box holds $lines lines ending in \"${last:0:60}\"; expected 11, the last an example with 1+1 after it"
    return 1
  fi
  expected "$scratch/about.txt" --scientific
  results_are_expected || {
    detail="about text in front: $detail"
    return 1
  }
  detail="11 lines in the input box, 1+1 after the last example; $detail in scientific mode"
}

make_megabyte() {
  awk 'BEGIN {
    size = 0
    for (i = 1; size < 1048576; i++) {
      if (i % 3 == 0) line = "项目" i " 单价 " (i % 97) "." (i % 10) " × " (i % 13 + 1)
      else if (i % 3 == 1) line = "(" i "+" (i % 7) ")*" (i % 11) "/4"
      else line = "item " i ": " (i % 89) "-" (i % 5) "^2"
      print line
      size += length(line) + 1
    }
  }' >"$scratch/megabyte.txt"
}

case_megabyte() {
  local bytes lines
  bytes="$(wc -c <"$scratch/megabyte.txt")"
  lines="$(wc -l <"$scratch/megabyte.txt")"
  reset_options
  paste_input "$scratch/megabyte.txt" || return 1
  expected "$scratch/megabyte.txt"
  results_are_expected 120 || return 1
  detail="$bytes bytes in $lines lines pasted; $detail"
}

case_esc_stores() {
  read_geometry || return 1
  close_with_esc_stores "$(outer_width)" "$(outer_height)"
}

stored_width="" stored_height=""
remember_stored() {
  stored_width="$(settings_value width)" stored_height="$(settings_value hieght)"
}

case_comes_back() {
  if [[ -z "$stored_width" ]]; then
    detail="no stored size to come back to"
    return 1
  fi
  if poll 10 0.2 outer_is "$stored_width" "$stored_height"; then
    detail="outer size $(outer_size) as stored (client $cw x $ch)"
    return 0
  fi
  detail="outer size $(outer_size), stored $stored_width x $stored_height"
  return 1
}

case_resize_stores() {
  xdotool windowsize "$win" 520 330
  if ! poll 10 0.2 client_is 520 330; then
    detail="xdotool windowsize 520 330 gave a client of $cw x $ch"
    return 1
  fi
  close_with_esc_stores $((520 + $(frame_width))) $((330 + $(frame_height)))
}

is_maximised() {
  xprop -id "$win" _NET_WM_STATE 2>/dev/null | grep -q MAXIMIZED_VERT &&
    read_geometry && ((cw > 520))
}

case_maximised_stores_normal() {
  read_geometry || return 1
  local normal_width normal_height
  normal_width="$(outer_width)" normal_height="$(outer_height)"
  # A double click on the title bar maximises (openbox's default binding).
  move_pointer $((x + cw / 2)) $((y - ft / 2))
  xdotool click --repeat 2 --delay 80 1
  if ! poll 10 0.2 is_maximised; then
    detail="a double click on the title bar did not maximise the window (client $cw x $ch)"
    return 1
  fi
  poll 5 0.2 geometry_settled
  local maximised
  maximised="$(outer_size)"
  close_with_esc_stores "$normal_width" "$normal_height" || {
    detail="maximised to $maximised, $detail (the normal size)"
    return 1
  }
  detail="maximised to $maximised; $detail, the normal size"
}

# ---------------------------------------------------------------------------
# The runs
# ---------------------------------------------------------------------------

want() { [[ "$only" == all || "$only" == "$1" ]]; }

started_ms=$(now_ms)
echo "window-suite: $shell window $program on display $DISPLAY"

rm -f "$settings"
if start_window "first start"; then
  want size && run_case "first start without a settings file is 400 x 400" case_first_size
  if want results; then
    run_case "typed lines give sumora-calc's results" case_typed
    run_case "pasted lines give sumora-calc's results" case_pasted
    run_case "scientific mode changes the results" case_scientific
    run_case "decimals 2 change the results" case_decimals
    run_case "the decimals box drops letters" case_decimals_letters
    run_case "CE empties the results" case_clear
    run_case "ctrl+a selects the whole input" case_select_all
    run_case "the about link puts its examples in front, computed in scientific mode" case_about
    make_megabyte
    run_case "a 1 MB paste is computed" case_megabyte
  fi
  want size && run_case "Esc closes and stores the outer size" case_esc_stores
  stop_app
fi

if want size; then
  remember_stored
  if start_window "second start"; then
    run_case "the stored size comes back" case_comes_back
    run_case "a resized window stores its size" case_resize_stores
    stop_app
  fi
  remember_stored
  if start_window "third start"; then
    run_case "the resized window comes back at its size" case_comes_back
    run_case "closed maximised, the normal size is stored" case_maximised_stores_normal
    stop_app
  fi
fi

elapsed=$(($(now_ms) - started_ms))
echo "window-suite: $shell run took $((elapsed / 1000)) s"
echo "window-suite: $passed passed, $failed failed"
((failed == 0))
