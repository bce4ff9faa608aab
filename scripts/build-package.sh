#!/usr/bin/env bash
# Builds the Debian package of Sumora: build/sumora_<version>_<arch>.deb.
# Compiled with Debian's own build flags (hardening included), stripped, with
# its dependencies found by dpkg-shlibdeps (CPack).
#
#   scripts/build-package.sh
#
# Environment: SUMORA_PACKAGE_BUILD (build directory, default
# build/package), JOBS (parallel jobs, default 2).
set -euo pipefail

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${SUMORA_PACKAGE_BUILD:-$source_dir/build/package}"
jobs="${JOBS:-2}"

export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
cppflags="$(dpkg-buildflags --get CPPFLAGS)"
cxxflags="$(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"

# RelWithDebInfo: -O2 like Debian's flags and the default build (Release's
# -O3 draws a false -Wrestrict from GCC 12 in std::string); the debug
# information is stripped from the package.
cmake -S "$source_dir" -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=g++ \
  -DCMAKE_CXX_FLAGS="$cppflags $cxxflags -fno-ident" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DSUMORA_BUILD_TESTS=OFF -DSUMORA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" -j "$jobs"

rm -f "$build_dir"/sumora_*.deb
(cd "$build_dir" && cpack --config CPackConfig.cmake >cpack.log 2>&1) || {
  cat "$build_dir/cpack.log" >&2
  echo "build-package: cpack failed" >&2
  exit 1
}
packages=("$build_dir"/sumora_*.deb)
[[ -f "${packages[0]}" ]] || {
  echo "build-package: cpack made no package" >&2
  exit 1
}
cp "${packages[0]}" "$source_dir/build/"
echo "build-package: build/$(basename "${packages[0]}")"
