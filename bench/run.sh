#!/usr/bin/env bash
# Times the translator against plain line copiers on one generated corpus, in one run.
#   bench/run.sh [LINES] [ROUNDS]      (default 2,000,000 lines, about 36 MB; 21 rounds)
#
# Each round runs kestravo, `sed ''` and `cat` once each, output to a file, in an order that
# turns from round to round. Running the three side by side, rather than all runs of one
# program and then all of the next, keeps a machine whose speed drifts during the run (as
# shared virtual machines do) from favouring one of them.
#
# Prints the median wall time of each, the ratios of those medians, the median of the
# per-round ratios (the steadier figure under drift), and the peak resident memory of
# kestravo for a 1 MB and a 100 MB input. Needs bash 5 and GNU time (installed from Debian's
# packages if missing).
set -euo pipefail
cd "$(dirname "$0")/.."
lines=${1:-2000000}
rounds=${2:-21}

install() { command -v apt-get > /dev/null && { apt-get update -q > /dev/null; apt-get install -y -q "$@" > /dev/null; }; }
[[ -x /usr/bin/time ]] || install time

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build -j2 --target kestravo kestravo_make_corpus > /dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/kestravo_make_corpus "$lines" "$work/corpus.inp"
echo "corpus: $lines lines, $(stat -c %s "$work/corpus.inp") bytes; $rounds rounds"

run() {
  case $1 in
    kestravo) build/kestravo "$work/corpus.inp" "$work/k.out" > /dev/null ;;
    sed) sed '' "$work/corpus.inp" > "$work/s.out" ;;
    cat) cat "$work/corpus.inp" > "$work/c.out" ;;
  esac
}
# Seconds one run takes, from bash's own clock.
timed() {
  local start=$EPOCHREALTIME
  run "$1"
  local end=$EPOCHREALTIME
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f\n", b - a }'
}

orders=("kestravo sed cat" "sed cat kestravo" "cat kestravo sed")
for warmup in 1 2; do for p in kestravo sed cat; do run $p; done; done
: > "$work/times"
for ((r = 0; r < rounds; r++)); do
  declare -A t=()
  for p in ${orders[r % 3]}; do t[$p]=$(timed $p); done
  echo "${t[kestravo]} ${t[sed]} ${t[cat]}" >> "$work/times"
  unset t
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
k=$(awk '{ print $1 }' "$work/times" | median)
s=$(awk '{ print $2 }' "$work/times" | median)
c=$(awk '{ print $3 }' "$work/times" | median)
ks=$(awk '{ print $1 / $2 }' "$work/times" | median)
kc=$(awk '{ print $1 / $3 }' "$work/times" | median)
awk -v k="$k" -v s="$s" -v c="$c" -v ks="$ks" -v kc="$kc" 'BEGIN {
  printf "median wall time: kestravo %.3f s, sed %.3f s, cat %.3f s\n", k, s, c
  printf "ratio of medians   kestravo/sed: %.2f   kestravo/cat: %.2f\n", k / s, k / c
  printf "median round ratio kestravo/sed: %.2f   kestravo/cat: %.2f\n", ks, kc
}'

peak() {
  build/kestravo_make_corpus "$1" "$work/p.inp"
  /usr/bin/time -f "%M" build/kestravo "$work/p.inp" "$work/p.out" 2>&1 > /dev/null | tail -n 1
}
echo "peak resident memory: $(peak 57000) KB for $(stat -c %s "$work/p.inp") bytes"
echo "peak resident memory: $(peak 5700000) KB for $(stat -c %s "$work/p.inp") bytes"
