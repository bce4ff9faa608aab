#!/usr/bin/env bash
# make web: the page in build/web, index.html and what it loads, nothing else.
# The calculator's module is built with emscripten (preset "web"); its bytes
# travel as a script (sumora-wasm.js) so that the page opens from file:// as
# well as from any static host and fetches nothing.
#
#   scripts/build-web.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${1:-2}"
export NODE_PATH=/usr/share/nodejs  # emscripten's acorn lives there

cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"

module=build/emscripten/src/web
out=build/web
rm -rf "$out"
mkdir -p "$out"
cp src/web/page/index.html src/web/page/sumora.css src/web/page/sumora-page.js \
  src/ui/resources/sumora.svg \
  "$module/sumora-module.js" "$out/"
bash scripts/third-party-notices.sh web >"$out/third-party-notices.txt"
{
  printf '// The calculator compiled to WebAssembly, base64.\n'
  printf 'globalThis.SUMORA_WASM_BASE64 = "'
  base64 -w 0 "$module/sumora-module.wasm"
  printf '";\n'
} >"$out/sumora-wasm.js"

wasm_bytes=$(stat -c %s "$module/sumora-module.wasm")
wasm_gzip=$(gzip -9 -c "$module/sumora-module.wasm" | wc -c)
echo "build/web: sumora-module.wasm $wasm_bytes bytes, $wasm_gzip gzipped"
limit=$((256 * 1024))
if ((wasm_gzip > limit)); then
  echo "build-web: the module is over 256 KB gzipped" >&2
  exit 1
fi
