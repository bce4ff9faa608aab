#!/usr/bin/env bash
# Installs the Debian packages that building, testing and looking at Sumora
# need, and only those that are missing: quick when everything is there.
#
#   scripts/install-deps.sh [--package] [--windows] [--web]
#
#   --package   also what building and checking the Debian package needs
#               (make package, make check-package)
#   --windows   also what the Windows cross-build, its installer and trying
#               them under Wine need (make package-windows, make check-windows),
#               and the zh_CN.UTF-8 and en_US.UTF-8 locales: Wine takes the
#               user's language, and the code of file names, from the locale,
#               and the checks try a Chinese and an English user
#   --web       also what the page in the browser needs: emscripten, and
#               Chromium and node for its tests (make web, make check-web)
set -euo pipefail

locales=()
packages=(
  # build; fast_float and {fmt} read and write numbers (header-only)
  g++ clang cmake ninja-build make qt6-base-dev libfast-float-dev libfmt-dev
  # tests, sanitizers, fuzzers, benchmarks
  libgtest-dev libbenchmark-dev libclang-rt-14-dev bc
  # the window: a CJK face, and a display with a window manager for screenshots
  fonts-wqy-microhei xvfb xauth openbox imagemagick
  # driving the window from outside (scripts/window-suite.sh)
  xdotool xclip x11-utils
)
for arg in "$@"; do
  case "$arg" in
    --package)
      packages+=(
        # the package: build flags and dpkg-shlibdeps, and its checkers
        dpkg-dev lintian appstream desktop-file-utils
      )
      ;;
    --windows)
      packages+=(g++-mingw-w64-x86-64-posix nsis wine64 wine locales)
      locales+=(zh_CN en_US)
      ;;
    --web)
      packages+=(emscripten chromium nodejs)
      # npm comes with some builds of node; Debian's own is a package apart.
      command -v npm >/dev/null || packages+=(npm)
      ;;
    *)
      echo "install-deps: unknown argument: $arg" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
missing_locales=()
for l in "${locales[@]}"; do
  locale -a 2>/dev/null | grep -qix "$l.utf-\?8" || missing_locales+=("$l")
done

if ((${#missing[@]} == 0 && ${#missing_locales[@]} == 0)); then
  exit 0
fi

sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
if ((${#missing[@]} > 0)); then
  echo "install-deps: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
for l in "${missing_locales[@]}"; do
  echo "install-deps: making the locale $l.UTF-8" >&2
  $sudo localedef -i "$l" -c -f UTF-8 -A /usr/share/locale/locale.alias \
    "$l.UTF-8"
done
