#!/usr/bin/env bash
# Tries the Windows installer under Wine, in a fresh Wine prefix of an
# unprivileged user (root under Wine may write every folder): a silent
# install (/S) into Program Files, the programs and the uninstaller's entry
# in Apps & features (the registry's Uninstall key), the installed
# sumora-calc.exe on a few lines, the installed sumora.exe started and closed
# while its folder cannot be written (its size is then kept in
# %APPDATA%\Sumora), then a silent uninstall that leaves no file and no entry
# behind. All that for a user whose Windows speaks Chinese; then an install
# and uninstall for one whose Windows speaks English: each user's Start-menu
# entry is named in their language.
#
#   scripts/check-windows-installer.sh INSTALLER VERSION
#
# Called by scripts/check-windows.sh. Environment: WINE (the wine64 command,
# default: found on the PATH or in /usr/lib/wine).
set -euo pipefail

installer="$(realpath "$1")"
version="$2"

fail() {
  echo "check-windows-installer: FAILED: $*" >&2
  exit 1
}

find_tool() {
  local candidate
  for candidate in "$@"; do
    if command -v "$candidate" >/dev/null; then
      command -v "$candidate"
      return 0
    fi
  done
  return 1
}
wine="${WINE:-$(find_tool wine64 /usr/lib/wine/wine64 wine)}" ||
  fail "wine64 not found"
wineserver="$(find_tool wineserver64 /usr/lib/wine/wineserver64 wineserver)" ||
  fail "wineserver not found"

# Everything Windows runs as an unprivileged user when this is root, from a
# scratch folder of its own that holds a copy of the installer (that user may
# not reach the build folder).
scratch="$(mktemp -d /tmp/sumora-installer.XXXXXX)"
source "$(dirname "${BASH_SOURCE[0]}")/lib/wine-user.sh"
wine_user_init "$scratch" || fail "no Wine user"
installer="$(wine_user_copy "$installer" setup)" ||
  fail "could not copy the installer into $scratch"
WINEPREFIX="$scratch/prefix"
export WINEPREFIX WINEDEBUG=-all
cleanup() {
  "${wine_user[@]}" "$wineserver" -k >/dev/null 2>&1 || true
  chmod -R u+w "$scratch" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
# Runs a Windows program and waits until every process it started has ended
# (the uninstaller, for one, goes on in a copy of itself). Wine takes the
# user's language from LC_ALL.
user_language=zh_CN.UTF-8
run_wine() {
  local status=0
  timeout 300 env LANG="$user_language" LC_ALL="$user_language" \
    "${wine_user[@]}" "$wine" "$@" || status=$?
  timeout 300 "${wine_user[@]}" "$wineserver" -w || true
  return "$status"
}
# A new prefix reports its own making; that is not the installer's output.
run_wine wineboot --init >/dev/null 2>&1 || true

program_files="$WINEPREFIX/drive_c/Program Files/Sumora"
start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
# The Start-menu entry in each language.
entry_chinese="$start_menu/Sumora 计算器.lnk"
entry_english="$start_menu/Sumora.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Sumora'

# 1. Install silently.
run_wine "$installer" /S || fail "the installer exited with $?"
[[ -f "$program_files/sumora-calc.exe" ]] ||
  fail "no sumora-calc.exe in Program Files\\Sumora"
[[ -f "$program_files/uninstall.exe" ]] ||
  fail "no uninstall.exe in Program Files\\Sumora"
grep -q '^fdlibm: ' "$program_files/third-party-notices.txt" ||
  fail "no third-party notices in Program Files\\Sumora"
if [[ -f "$program_files/sumora.exe" ]]; then
  [[ -f "$entry_chinese" ]] || {
    ls "$start_menu" >&2
    fail "no Start-menu entry named in Chinese"
  }
  window="sumora.exe, sumora-calc.exe and a Start-menu entry"
else
  window="sumora-calc.exe (this build has no sumora.exe)"
fi
entry="$(run_wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r')" ||
  fail "no entry in Apps & features ($uninstall_key)"
for value in "DisplayName.*Sumora" "DisplayVersion.*$version" \
  'UninstallString.*uninstall\.exe' 'QuietUninstallString.*/S'; do
  grep -Eq "$value" <<<"$entry" ||
    fail "the Apps & features entry lacks $value: $entry"
done

# 2. The installed filter.
out="$(printf '1+2\r\nlunch 35.5 + 12\r\n' |
  run_wine 'C:\Program Files\Sumora\sumora-calc.exe')" ||
  fail "the installed sumora-calc.exe exited with $?"
[[ "$out" == $'1+2=3\n35.5+12=47.5' ]] ||
  fail "the installed sumora-calc.exe wrote: $out"
out="$(run_wine 'C:\Program Files\Sumora\sumora-calc.exe' --version |
  tr -d '\r')"
[[ "$out" == "sumora-calc $version" ]] || fail "sumora-calc.exe --version: $out"

# 3. The installed window, in a folder its user cannot write: it starts,
# closes on Esc, and keeps its size in the user's settings folder.
if [[ -f "$program_files/sumora.exe" && -n "${DISPLAY:-}" ]] &&
  command -v xdotool >/dev/null; then
  chmod -R a-w "$program_files"
  timeout 300 env LANG="$user_language" LC_ALL="$user_language" \
    "${wine_user[@]}" "$wine" 'C:\Program Files\Sumora\sumora.exe' \
    >/dev/null 2>&1 &
  window_id=""
  for _ in $(seq 240); do
    window_id="$(xdotool search --onlyvisible --name '^Sumora$' 2>/dev/null |
      head -1)" && [[ -n "$window_id" ]] && break
    sleep 0.25
  done
  [[ -n "$window_id" ]] || fail "the installed sumora.exe showed no window"
  xdotool windowactivate --sync "$window_id" >/dev/null 2>&1 || true
  for _ in $(seq 40); do
    xdotool key --window "$window_id" Escape 2>/dev/null || true
    sleep 0.5
    xdotool search --onlyvisible --name '^Sumora$' >/dev/null 2>&1 || break
  done
  timeout 60 "${wine_user[@]}" "$wineserver" -w || true
  chmod -R u+w "$program_files"
  user_name="$(ls "$WINEPREFIX/drive_c/users" | grep -v -x -i public | head -1)"
  stored="$WINEPREFIX/drive_c/users/$user_name/AppData/Roaming/Sumora/sumora_setting.ini"
  [[ -f "$stored" ]] ||
    fail "the installed sumora.exe kept no size in %APPDATA%\\Sumora"
  grep -q 'hieght=' "$stored" || fail "$stored holds no height"
  [[ ! -e "$program_files/sumora_setting.ini" ]] ||
    fail "a settings file appeared in Program Files\\Sumora"
  window="$window; sumora.exe keeps its size in %APPDATA%\\Sumora"
fi

# 4. Uninstall silently.
run_wine 'C:\Program Files\Sumora\uninstall.exe' /S ||
  fail "the uninstaller exited with $?"
[[ ! -e "$program_files" ]] || {
  ls -la "$program_files" >&2
  fail "Program Files\\Sumora is still there after uninstalling"
}
[[ ! -e "$entry_chinese" ]] || fail "the Start-menu entry stayed"
if run_wine reg query "$uninstall_key" >/dev/null 2>&1; then
  fail "the Apps & features entry stayed"
fi

# 5. For a user whose Windows speaks English.
user_language=en_US.UTF-8
run_wine "$installer" /S || fail "the installer exited with $? (English)"
if [[ -f "$program_files/sumora.exe" ]]; then
  [[ -f "$entry_english" && ! -e "$entry_chinese" ]] ||
    fail "no Start-menu entry named in English"
  window="$window; the Start-menu entry named in the user's language"
fi
run_wine 'C:\Program Files\Sumora\uninstall.exe' /S ||
  fail "the uninstaller exited with $? (English)"
[[ ! -e "$program_files" && ! -e "$entry_english" ]] ||
  fail "the English install left files behind"

echo "check-windows-installer: OK: $(basename "$installer") installs" \
  "silently ($window) with an entry in Apps & features, and uninstalls"
