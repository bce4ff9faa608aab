#!/usr/bin/env bash
# Prints the notices of the third-party parts that one product ships, from
# their one source: third_party/<part>/NOTICE, a few "Field: value" lines
# (Name, Used for, Copyright, License, Shipped with), a blank line, then the
# licence text as the part gives it.
#
#   scripts/third-party-notices.sh debian    stanzas of the Debian package's
#                                            copyright file
#   scripts/third-party-notices.sh windows   plain text with CR LF line ends:
#                                            the zip's README.txt and the
#                                            installer
#   scripts/third-party-notices.sh web       plain text: the page
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

product="${1:-}"
case "$product" in
  debian | windows | web) ;;
  *)
    echo "usage: third-party-notices.sh debian|windows|web" >&2
    exit 2
    ;;
esac

field() { sed -n "/^\$/q; s/^$1: //p" "$2"; }
licence() { sed '1,/^$/d' "$1"; }

notices() {
  first=true
  for notice in "$root"/third_party/*/NOTICE; do
    [[ " $(field 'Shipped with' "$notice") " == *" $product "* ]] || continue
    if [[ "$product" == debian ]]; then
      part="$(basename "$(dirname "$notice")")"
      printf '\nFiles: third_party/%s/*\n' "$part"
      printf 'Copyright: %s\n' "$(field Copyright "$notice")"
      printf 'License: %s\n' "$(field License "$notice")"
      printf 'Comment: %s: %s\n' "$(field Name "$notice")" \
        "$(field 'Used for' "$notice")"
      licence "$notice" | sed 's/^$/./; s/^/ /'
    else
      $first || printf '\n----\n\n'
      printf '%s: %s\n\n' "$(field Name "$notice")" \
        "$(field 'Used for' "$notice")"
      licence "$notice"
    fi
    first=false
  done
}

if [[ "$product" == windows ]]; then
  notices | sed 's/$/\r/'
else
  notices
fi
