#!/usr/bin/env bash
# How much of the translator's time the mix of statements costs: times kestravo and `sed ''`
# on the generated corpus as it is and on the same lines sorted, so that alike statements
# follow one another. Both inputs hold the same bytes; what differs is how well the processor
# can foresee the path through the code from one line to the next.
#   bench/mix_cost.sh [LINES] [ROUNDS]      (default 2,000,000 lines; 15 rounds)
set -euo pipefail
cd "$(dirname "$0")/.."
lines=${1:-2000000}
rounds=${2:-15}

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build -j2 --target kestravo kestravo_make_corpus > /dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/kestravo_make_corpus "$lines" "$work/mixed.inp"
LC_ALL=C sort "$work/mixed.inp" > "$work/sorted.inp"

run() {
  case $1 in
    kestravo) build/kestravo "$work/$2.inp" "$work/k.out" > /dev/null ;;
    sed) sed '' "$work/$2.inp" > "$work/s.out" ;;
  esac
}
timed() {
  local start=$EPOCHREALTIME
  run "$1" "$2"
  local end=$EPOCHREALTIME
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f\n", b - a }'
}

for p in kestravo sed; do run $p mixed; run $p sorted; done
: > "$work/times"
for ((r = 0; r < rounds; r++)); do
  echo "$(timed kestravo mixed) $(timed kestravo sorted) $(timed sed mixed) $(timed sed sorted)" >> "$work/times"
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for col in 1 2 3 4; do m[col]=$(awk -v c=$col '{ print $c }' "$work/times" | median); done
awk -v km="${m[1]}" -v ks="${m[2]}" -v sm="${m[3]}" -v ss="${m[4]}" 'BEGIN {
  printf "median wall time   mixed: kestravo %.3f s, sed %.3f s   sorted: kestravo %.3f s, sed %.3f s\n", km, sm, ks, ss
  printf "kestravo/sed       mixed: %.2f   sorted: %.2f\n", km / sm, ks / ss
  printf "sorted/mixed       kestravo: %.2f   sed: %.2f\n", ks / km, ss / sm
}'
