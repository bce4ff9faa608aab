#!/usr/bin/env bash
# Packs the Windows programs for people to download: a zip of sumora.exe,
# sumora-calc.exe and a README.txt with CR LF line ends, which ends with the
# notices of the third-party parts the programs hold.
#
#   scripts/package-windows.sh BUILD_DIR VERSION
#
# Writes BUILD_DIR/sumora-VERSION-windows-x64.zip.
set -euo pipefail

build_dir="$(cd "$1" && pwd)"
version="$2"
name="sumora-$version-windows-x64"
stage="$build_dir/package/$name"
rm -rf "$build_dir/package"
mkdir -p "$stage"

for exe in sumora.exe sumora-calc.exe; do
  [[ -f "$build_dir/$exe" ]] || {
    echo "package-windows: $build_dir/$exe is missing (make windows)" >&2
    exit 1
  }
  x86_64-w64-mingw32-strip -o "$stage/$exe" "$build_dir/$exe"
done

# UTF-8 with a byte order mark, so that every Notepad reads the Chinese.
printf '\xef\xbb\xbf' >"$stage/README.txt"
sed 's/$/\r/' >>"$stage/README.txt" <<TEXT
Sumora $version for Windows (64-bit)

Sumora computes the arithmetic written in free text, one expression per line.
Type or paste text into the upper box; every line is cleaned into an
expression and shown in the lower box as expression=value, recomputed on
every keystroke. "科学计算" switches on scientific mode (sqrt pow abs log exp
sin cos tan asin acos atan, percentages, powers); "保留小数" sets the number
of decimal places (empty: automatic, at most 13 significant digits).

sumora.exe       the calculator window. Start it from this folder; nothing
                 needs to be installed. It keeps its window size in
                 sumora_setting.ini beside itself when the folder can be
                 written.
sumora-calc.exe  the same calculator as a command-line filter:
                   sumora-calc [--scientific] [--decimals N] [--crlf] [--gbk] [FILE]
                 reads FILE (or standard input) as UTF-8 and prints one
                 result line for each input line.

Example:
  echo 午餐 35.5 + 饮料 12 | sumora-calc.exe
  35.5+12=47.5

Third-party parts

Both programs hold the following parts of other people's work, under the
notices that follow.

TEXT
bash "$(dirname "${BASH_SOURCE[0]}")/third-party-notices.sh" windows \
  >>"$stage/README.txt"

rm -f "$build_dir/$name.zip"
(cd "$build_dir/package" && cmake -E tar cf "$build_dir/$name.zip" --format=zip "$name")
echo "package-windows: $build_dir/$name.zip"
