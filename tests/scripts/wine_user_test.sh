#!/usr/bin/env bash
# The unprivileged Wine user of the Windows checks (scripts/lib/wine-user.sh)
# runs what it is given from a checkout it cannot enter: a folder of mode 700
# stands in for a clone in root's home. As root the commands run as user
# 65534 (and the original must then be out of its reach); as anyone else they
# run as that user, and only the copying and the starting folder are tried.
set -euo pipefail
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$source_dir/scripts/lib/wine-user.sh"

fail() {
  echo "wine-user test: FAILED: $*" >&2
  exit 1
}

checkout="$(mktemp -d /tmp/sumora-wine-user-checkout.XXXXXX)"
scratch="$(mktemp -d /tmp/sumora-wine-user.XXXXXX)"
trap 'rm -rf "$checkout" "$scratch"' EXIT
chmod 700 "$checkout"
mkdir -p "$checkout/build"
printf '#!/bin/sh\necho "ran in $(pwd)"\n' >"$checkout/build/program"
chmod 700 "$checkout/build/program"

wine_user_init "$scratch" || fail "wine_user_init"
if [[ $(id -u) -eq 0 ]] &&
  "${wine_user[@]}" test -r "$checkout/build/program" 2>/dev/null; then
  fail "the user reaches a folder of mode 700: this test proves nothing"
fi
copy="$(wine_user_copy "$checkout/build/program" program)" ||
  fail "wine_user_copy"
[[ "$copy" == "$scratch/program/program" ]] || fail "the copy is at $copy"
out="$("${wine_user[@]}" "$copy")" || fail "the user could not run $copy"
[[ "$out" == "ran in $scratch" ]] || fail "the copy said: $out"
"${wine_user[@]}" sh -c 'touch "$HOME/x" && touch "$WINEPREFIX/x"' ||
  fail "the user cannot write its home or its prefix"
echo "wine-user test: OK ($("${wine_user[@]}" id -un 2>/dev/null || id -u))"
