#!/usr/bin/env bash
# make web: the page in build/web, index.html and what it loads, nothing else.
# The calculator's module is built with emscripten (preset "web"); its bytes
# travel as a script (sumora-wasm.js) so that the page opens from file:// as
# well as from any static host and fetches nothing. The page's script is
# bundled with the editor packages it uses (esbuild, versions pinned in
# src/web/page/package-lock.json: the network is needed only for npm ci), and
# their licence notices go beside it. Served over http(s) the page installs
# as an app: its icons and manifest are drawn by the native build's
# render_icons, and its service worker keeps every file written here in a
# cache named by a digest of them all.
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
cp src/web/page/index.html src/web/page/sumora.css \
  src/web/page/sumora-install.js src/ui/resources/sumora.svg \
  "$module/sumora-module.js" "$out/"
(cd src/web/page && npm ci --no-audit --no-fund --silent && node bundle.mjs "../../../$out")
# Every third-party part the page ships, in one file: the core's (from
# third_party/) and the editor packages bundled into its script.
{
  bash scripts/third-party-notices.sh web
  printf '\n----\n\n'
  cat "$out/third-party-licences.txt"
} >"$out/third-party-notices.txt"
rm "$out/third-party-licences.txt"
{
  printf '// The calculator compiled to WebAssembly, base64.\n'
  printf 'globalThis.SUMORA_WASM_BASE64 = "'
  base64 -w 0 "$module/sumora-module.wasm"
  printf '";\n'
} >"$out/sumora-wasm.js"

# The app's icons and manifest, from the window's icon and colours.
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" --target render_icons
QT_QPA_PLATFORM=offscreen build/default/src/ui/render_icons --page "$out" \
  2>/dev/null

# The worker last, with the list of every other file and the build's name.
files=$(cd "$out" && find . -type f ! -name sumora-worker.js -printf '%P\n' |
  LC_ALL=C sort)
build=$(cd "$out" && sha256sum $files | sha256sum | cut -c1-16)
list="'./'"
for f in $files; do list="$list, './$f'"; done
sed -e "s|@SUMORA_BUILD@|$build|" -e "s|@SUMORA_FILES@|$list|" \
  src/web/page/sumora-worker.js >"$out/sumora-worker.js"

wasm_bytes=$(stat -c %s "$module/sumora-module.wasm")
wasm_gzip=$(gzip -9 -c "$module/sumora-module.wasm" | wc -c)
page_gzip=$(gzip -9 -c "$out/sumora-page.js" | wc -c)
echo "build/web: sumora-module.wasm $wasm_bytes bytes, $wasm_gzip gzipped;" \
  "sumora-page.js $(stat -c %s "$out/sumora-page.js") bytes, $page_gzip gzipped"
limit=$((256 * 1024))
if ((wasm_gzip > limit)); then
  echo "build-web: the module is over 256 KB gzipped" >&2
  exit 1
fi
