#!/usr/bin/env bash
# Cross-builds Sumora for 64-bit Windows (the window sumora.exe and the
# filter sumora-calc.exe) with MinGW-w64, and fails on any error or warning.
# With NSIS it also builds the installer, sumora-<version>-setup.exe. When
# Wine is installed it also runs sumora-calc.exe on a small input, puts the
# settings file's Windows code through its paces, and installs and
# uninstalls the installer silently.
#
#   scripts/check-windows.sh [--build-only] [--installer] [--tests]
#
#   --build-only  only build the two programs
#   --installer   only build the programs and the installer (NSIS needed)
#   --tests       also build GoogleTest (from /usr/src/googletest) and the
#                 core's, the window model's and the Win32 window's tests for
#                 Windows, and run them under Wine (the window's on a
#                 virtual display)
#
# Needs: cmake, ninja, g++-mingw-w64-x86-64-posix; optional: nsis, wine64.
# Environment: SUMORA_WINDOWS_BUILD (build directory, default build/windows),
# JOBS (parallel jobs, default 2).
set -euo pipefail

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${SUMORA_WINDOWS_BUILD:-$source_dir/build/windows}"
jobs="${JOBS:-2}"
toolchain="$source_dir/cmake/mingw-w64.cmake"
run_tests=false
build_only=false
installer_only=false

for arg in "$@"; do
  case "$arg" in
    --tests) run_tests=true ;;
    --build-only) build_only=true ;;
    --installer) installer_only=true ;;
    -h | --help)
      sed -n '2,20p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    *)
      echo "check-windows: unknown argument: $arg" >&2
      exit 2
      ;;
  esac
done

fail() {
  echo "check-windows: FAILED: $*" >&2
  exit 1
}

# Runs a command with its output in a log; fails on a non-zero exit status
# or on any line that reports a warning.
run_logged() {
  local log="$1"
  shift
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    fail "$* (log: $log)"
  fi
  if grep -qi 'warning' "$log"; then
    grep -i -A3 'warning' "$log" >&2
    fail "warnings from $* (log: $log)"
  fi
}

command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
  fail "x86_64-w64-mingw32-g++-posix not found" \
    "(apt-get install g++-mingw-w64-x86-64-posix)"

# 1. Configure and build the programs, warnings as errors.
mkdir -p "$build_dir"
run_logged "$build_dir/check-configure.log" \
  cmake -S "$source_dir" -B "$build_dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS=-Werror \
  -DSUMORA_BUILD_UI=OFF -DSUMORA_BUILD_TESTS=OFF -DSUMORA_BUILD_BENCH=OFF
run_logged "$build_dir/check-build.log" \
  cmake --build "$build_dir" -j "$jobs" \
  --target sumora_core sumora_settings sumora_window_model sumora-calc sumora
calc="$build_dir/sumora-calc.exe"
[[ -f "$calc" ]] || fail "$calc was not built"
[[ -f "$build_dir/sumora.exe" ]] || fail "$build_dir/sumora.exe was not built"
# Each program is one file: nothing but the system's own DLLs is imported.
for exe in "$calc" "$build_dir/sumora.exe"; do
  imports=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/{print $3}')
  for dll in $imports; do
    case "${dll,,}" in
      kernel32.dll | user32.dll | gdi32.dll | comctl32.dll | msvcrt.dll | \
        advapi32.dll | shell32.dll | ole32.dll) ;;
      *) fail "$exe imports $dll, which Windows does not bring" ;;
    esac
  done
done
summary="sumora.exe and sumora-calc.exe build for Windows"
if $build_only; then
  echo "check-windows: OK: $summary"
  exit 0
fi

# 1a. The installer, which also builds the window's program when this build
# has one.
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' \
  "$build_dir/CMakeCache.txt")"
installer=""
if command -v makensis >/dev/null; then
  run_logged "$build_dir/check-installer.log" \
    cmake --build "$build_dir" -j "$jobs" --target windows_installer
  installer="$build_dir/sumora-$version-setup.exe"
  [[ -f "$installer" ]] || fail "$installer was not built"
  summary="$summary; $(basename "$installer") builds"
elif $installer_only; then
  fail "makensis not found (apt-get install nsis)"
fi
if $installer_only; then
  echo "check-windows: OK: $summary"
  exit 0
fi

# 2. Run what was built under Wine, when there is one.
wine="$(bash "$source_dir/scripts/wine-command.sh" || true)"
if [[ -z "$wine" ]]; then
  echo "check-windows: OK: $summary (Wine not found: nothing run)"
  exit 0
fi
# The window's programs need a display: a virtual one of our own.
source "$source_dir/scripts/lib/virtual-display.sh"
source "$source_dir/scripts/lib/wine-user.sh"
trap 'wineserver -k 2>/dev/null || true; stop_virtual_display' EXIT
start_virtual_display
export WINEPREFIX="$build_dir/wine-prefix" WINEDEBUG=-all
run_wine() { timeout 600 "$wine" "$@"; }
# A new Wine prefix reports its own making; that is not the programs' output.
[[ -d "$WINEPREFIX" ]] || run_wine wineboot --init >/dev/null 2>&1 || true

smoke="$build_dir/smoke"
rm -rf "$smoke"
mkdir -p "$smoke"

# 2a. sumora-calc: input from a file and from standard input, UTF-8 text
# around the arithmetic, CR LF input. Standard output is binary: without
# --crlf no CR is added, and with it each line ends in exactly one CR LF.
printf '1+2\r\n\xe4\xbb\xb7\xe6\xa0\xbc 12*3 \xe5\x85\x83\n(2+3)*4.5\n1/3\n' \
  >"$smoke/input.txt"
printf '1+2=3\n12*3=36\n(2+3)*4.5=22.5\n1/3=0.3333333333333\n' \
  >"$smoke/expected-lf.txt"
printf '1+2=3.00\r\n12*3=36.00\r\n(2+3)*4.5=22.50\r\n1/3=0.33\r\n' \
  >"$smoke/expected-crlf.txt"
run_wine "$calc" "$smoke/input.txt" >"$smoke/out-file.txt" ||
  fail "sumora-calc.exe FILE exited with $?"
run_wine "$calc" <"$smoke/input.txt" >"$smoke/out-stdin.txt" ||
  fail "sumora-calc.exe < FILE exited with $?"
run_wine "$calc" --crlf --decimals 2 <"$smoke/input.txt" \
  >"$smoke/out-crlf.txt" || fail "sumora-calc.exe --crlf exited with $?"
cmp -s "$smoke/out-file.txt" "$smoke/expected-lf.txt" ||
  fail "sumora-calc.exe FILE: see $smoke/out-file.txt"
cmp -s "$smoke/out-stdin.txt" "$smoke/expected-lf.txt" ||
  fail "sumora-calc.exe < FILE: see $smoke/out-stdin.txt"
cmp -s "$smoke/out-crlf.txt" "$smoke/expected-crlf.txt" ||
  fail "sumora-calc.exe --crlf: see $smoke/out-crlf.txt"

# 2b. The settings file on Windows: reading, the atomic replacement, the
# read-only attribute, things in the file's place, wide path names.
# The checks' programs: tests/window/*_windows_check.cpp.
run_logged "$smoke/checks-build.log" \
  cmake --build "$build_dir" -j "$jobs" --target settings_file_windows_check \
  settings_location_windows_check settings_in_place_windows_check
run_wine "$build_dir/settings_file_windows_check.exe" "$smoke" \
  >"$smoke/settings.log" 2>&1 || {
  cat "$smoke/settings.log" >&2
  fail "the settings file checks under Wine"
}
summary="$summary; sumora-calc.exe and the settings file work under Wine"

# 2c. Where the settings file goes on Windows: beside the program in a
# folder that can be written, else in %APPDATA%\Sumora. Root under Wine can
# write every folder, so the unwritable folder is tried as an unprivileged
# user with a Wine prefix of its own.
mkdir -p "$smoke/beside"
cp "$build_dir/settings_location_windows_check.exe" "$smoke/beside/"
run_wine "$smoke/beside/settings_location_windows_check.exe" beside \
  >"$smoke/location-beside.log" 2>&1 || {
  cat "$smoke/location-beside.log" >&2
  fail "the settings location beside a program under Wine"
}
user_run="$(mktemp -d /tmp/sumora-location.XXXXXX)"
wine_user_init "$user_run" || fail "no Wine user"
location_check="$(wine_user_copy \
  "$build_dir/settings_location_windows_check.exe" program)" ||
  fail "could not copy the location check into $user_run"
chmod 555 "$user_run/program"
timeout 600 "${wine_user[@]}" "$wine" wineboot --init >/dev/null 2>&1 || true
location_status=0
timeout 600 "${wine_user[@]}" "$wine" "$location_check" user \
  >"$smoke/location-user.log" 2>&1 || location_status=$?
wineserver="$(dirname "$wine")/wineserver64"
[[ -x "$wineserver" ]] || wineserver="$(dirname "$wine")/wineserver"
timeout 60 "${wine_user[@]}" "$wineserver" -k >/dev/null 2>&1 || true
chmod 755 "$user_run/program"
rm -rf "$user_run"
((location_status == 0)) || {
  cat "$smoke/location-user.log" >&2
  fail "the settings location in an unwritable folder under Wine"
}
summary="$summary; the settings location works under Wine"

# 2d. The installer: a silent install, the installed programs, a silent
# uninstall, in a Wine prefix of its own.
if [[ -n "$installer" ]]; then
  WINE="$wine" bash "$source_dir/scripts/check-windows-installer.sh" \
    "$installer" "$version" >"$smoke/installer.log" 2>&1 || {
    cat "$smoke/installer.log" >&2
    fail "the installer under Wine"
  }
  summary="$summary; the installer installs and uninstalls under Wine"
fi

# 2e. A writable settings file in a folder that takes no new file is updated
# in place (written through the file itself). Folder permissions do not bind
# the superuser, so as root the check runs as the unprivileged user 65534,
# with a Wine prefix of its own; other users run it as themselves. That user
# may not reach the build folder: the check, its file and the locked folder
# are in a scratch folder of its own.
in_place="$(mktemp -d /tmp/sumora-in-place.XXXXXX)"
wine_user_init "$in_place" || fail "no Wine user"
in_place_check="$(wine_user_copy \
  "$build_dir/settings_in_place_windows_check.exe" program)" ||
  fail "could not copy the in-place check into $in_place"
mkdir -p "$in_place/locked"
printf '; size\r\n[window]\r\nhieght=600000\r\n' \
  >"$in_place/locked/sumora_setting.ini"
chmod 666 "$in_place/locked/sumora_setting.ini"
chmod 555 "$in_place/locked"
timeout 600 "${wine_user[@]}" "$wine" wineboot --init >/dev/null 2>&1 || true
in_place_ok=true
timeout 600 "${wine_user[@]}" "$wine" "$in_place_check" "$in_place/locked" \
  >"$smoke/in-place.log" 2>&1 || in_place_ok=false
timeout 60 "${wine_user[@]}" "$wineserver" -k >/dev/null 2>&1 || true
chmod 755 "$in_place/locked"
rm -rf "$in_place"
if ! $in_place_ok; then
  cat "$smoke/in-place.log" >&2
  fail "the in-place update under Wine"
fi
summary="$summary; a writable file in a locked folder is updated in place"

# 3. The core's tests, on request. The POSIX-only ones (the settings file's,
# which use POSIX permissions and pipes, and the command line's, which start
# processes) are not built.
if $run_tests; then
  gtest_build="$build_dir-gtest"
  tests_build="$build_dir-tests"
  [[ -d /usr/src/googletest ]] ||
    fail "/usr/src/googletest not found (apt-get install googletest)"
  if [[ ! -f "$gtest_build/install/lib/cmake/GTest/GTestConfig.cmake" ]]; then
    run_logged "$build_dir/check-gtest.log" bash -c "
      cmake -S /usr/src/googletest -B '$gtest_build' -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE='$toolchain' -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX='$gtest_build/install' &&
      cmake --build '$gtest_build' -j '$jobs' &&
      cmake --install '$gtest_build'"
  fi
  tests=(text number cp936 pattern script standard scientific pass window_model
    main_window)
  targets=()
  for t in "${tests[@]}"; do targets+=("${t}_test"); done
  # Not run through run_logged: the tests' own warnings are not what this
  # script checks.
  { cmake -S "$source_dir" -B "$tests_build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DGTest_DIR="$gtest_build/install/lib/cmake/GTest" \
    -DSUMORA_BUILD_UI=OFF -DSUMORA_BUILD_TESTS=ON -DSUMORA_BUILD_BENCH=OFF &&
    cmake --build "$tests_build" -j "$jobs" --target "${targets[@]}"; } \
    >"$build_dir/check-tests-build.log" 2>&1 || {
    tail -40 "$build_dir/check-tests-build.log" >&2
    fail "building the tests (log: $build_dir/check-tests-build.log)"
  }
  # The window's tests read captions: they run for a Chinese user, and its
  # English test again for an English one. Wine takes the user's language
  # from LC_ALL (LANG alone is not enough where the locale is not
  # installed); a test for another language than the user's is skipped, so
  # a skip here means a language that did not arrive.
  failed=()
  run_test() {  # name, log, language (or "" for as it is), gtest arguments...
    local t="$1" log="$2" language="$3"
    shift 3
    local -a locale=()
    [[ -n "$language" ]] && locale=(env LANG="$language" LC_ALL="$language")
    if ! "${locale[@]}" timeout 600 "$wine" "$tests_build/${t}_test.exe" "$@" \
      >"$log" 2>&1 ||
      grep -q '^\[  SKIPPED \]' "$log"; then
      failed+=("$t")
      grep -E '^\[  (FAILED|SKIPPED) \] [^ ]+$' "$log" | sort -u >&2 || true
    fi
  }
  for t in "${tests[@]}"; do
    if [[ "$t" == main_window ]]; then
      run_test "$t" "$tests_build/${t}_test.log" zh_CN.UTF-8 \
        --gtest_filter='-*EnglishUser*'
      run_test "$t" "$tests_build/${t}_test-en.log" en_US.UTF-8 \
        --gtest_filter='*EnglishUser*'
    else
      run_test "$t" "$tests_build/${t}_test.log" ""
    fi
  done
  ((${#failed[@]} == 0)) ||
    fail "tests under Wine: ${failed[*]} (logs: $tests_build/*_test*.log)"
  summary="$summary; the core's, the window model's and the window's tests"
  summary="$summary pass under Wine"
fi

# 4. The window's behaviour suite against sumora.exe, driven from outside
# like a person; the native filter gives the expected results.
native_calc="${SUMORA_NATIVE_CALC:-$source_dir/build/default/sumora-calc}"
if [[ -x "$native_calc" ]]; then
  bash "$source_dir/scripts/window-suite.sh" --wine "$build_dir/sumora.exe" \
    --calc "$native_calc" --places "$(dirname "$native_calc")/control_places" ||
    fail "the window's behaviour suite under Wine"
  summary="$summary; sumora.exe passes the window's behaviour suite"
else
  echo "check-windows: $native_calc not built: no behaviour suite" \
    "(make build first)" >&2
fi

echo "check-windows: OK: $summary"
