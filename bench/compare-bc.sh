#!/usr/bin/env bash
# Times sumora-calc against `bc -l` over the same file of plain arithmetic
# that both accept, start-up and I/O included, and prints the ratio.
#   bench/compare-bc.sh [build-dir] [lines] [pairs]
set -euo pipefail
build_dir=${1:-build/default}
lines=${2:-100000}
pairs=${3:-21}
calc="$build_dir/sumora-calc"
[[ -x "$calc" ]] || { echo "no $calc: build first (make build)" >&2; exit 1; }
command -v bc >/dev/null || { echo "bc is missing (scripts/install-deps.sh)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Lines like 12.5*(3+4)/2-7, with numbers that vary from line to line.
awk -v n="$lines" 'BEGIN {
  srand(42);
  for (i = 0; i < n; i++) {
    a = int(rand() * 1000) / 10; b = int(rand() * 9) + 1; c = int(rand() * 9) + 1;
    d = int(rand() * 9) + 1; e = int(rand() * 100);
    printf "%s*(%d+%d)/%d-%d\n", a, b, c, d, e;
  }
}' > "$work/input.txt"

# Wall-clock milliseconds of one run (fractional).
# (bash's own clock: no process is started to read it.)
run_ms() {
  local start end
  start=$EPOCHREALTIME
  "$@" < "$work/input.txt" > "$work/out.txt"
  end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", (e - s) * 1000 }'
}

# The two in turn, pair by pair, so that a change in the machine's speed
# during the runs moves both; the medians of the times and of the ratios.
: > "$work/pairs"
for _ in $(seq "$pairs"); do
  echo "$(run_ms "$calc") $(run_ms bc -l)" >> "$work/pairs"
done
sort -n -k1,1 "$work/pairs" | awk '{ print $1 }' > "$work/calc"
sort -n -k2,2 "$work/pairs" | awk '{ print $2 }' > "$work/bc"
awk '{ print $2 / $1 }' "$work/pairs" | sort -g > "$work/ratio"
median() { awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }' "$1"; }
awk -v n="$lines" -v pairs="$pairs" -v c="$(median "$work/calc")" \
    -v b="$(median "$work/bc")" -v r="$(median "$work/ratio")" \
    -v lo="$(head -1 "$work/ratio")" -v hi="$(tail -1 "$work/ratio")" 'BEGIN {
  printf "lines:        %d (%d pairs of runs, medians)\n", n, pairs;
  printf "sumora-calc:  %.1f ms (%.3f us a line)\n", c, c * 1000 / n;
  printf "bc -l:        %.1f ms (%.3f us a line)\n", b, b * 1000 / n;
  printf "ratio:        sumora-calc is %.1f times faster (pairs: %.1f to %.1f)\n", r, lo, hi;
}'
