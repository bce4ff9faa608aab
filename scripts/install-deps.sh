#!/usr/bin/env bash
# Installs the Debian packages that building, testing and looking at Sumora
# need, and only those that are missing: quick when everything is there.
#
#   scripts/install-deps.sh [--package] [--windows] [--web]
#
#   --package   also what building and checking the Debian package needs
#               (make package, make check-package)
#   --windows   also what the Windows cross-build, its installer and trying
#               them under Wine need (make package-windows, make check-windows)
#   --web       also what the page in the browser needs: emscripten, and
#               Chromium and node for its tests (make web, make check-web)
set -euo pipefail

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
      packages+=(g++-mingw-w64-x86-64-posix nsis wine64 wine)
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

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "install-deps: installing ${missing[*]}" >&2
sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
