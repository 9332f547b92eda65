#!/usr/bin/env bash
# How much of the translator's time the mix of statements costs: times kestravo and `sed ''`
# on the generated corpus as it is, on the same lines grouped by their first word (the lines
# of one mnemonic, or of one label, together, in their random order within the group), and
# on the same lines sorted, so that alike statements follow one another. The inputs hold the
# same bytes; what differs is how well the processor can foresee the path through the code
# from one line to the next. Grouped against mixed is what the kind of statement costs,
# sorted against grouped what its operands and comments cost.
#   bench/mix_cost.sh [LINES] [ROUNDS]      (default 2,000,000 lines; 15 rounds)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh
lines=${1:-2000000}
rounds=${2:-15}

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build -j2 --target kestravo kestravo_make_corpus > /dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/kestravo_make_corpus "$lines" "$work/mixed.inp"
LC_ALL=C sort -s -b -k1,1 "$work/mixed.inp" > "$work/grouped.inp"
LC_ALL=C sort "$work/mixed.inp" > "$work/sorted.inp"

run() {
  case $1 in
    kestravo) build/kestravo "$work/$2.inp" /dev/./null -j 1 > /dev/null ;;
    sed) sed '' "$work/$2.inp" > /dev/null ;;
  esac
}
# timed PROGRAM INPUT: the processor time of one run. Processor time, with no output file
# written, moves less from run to run than wall time on a shared machine.
timed() { cpuSeconds "$work/t" run "$1" "$2"; }

inputs=(mixed grouped sorted)
for p in kestravo sed; do for i in "${inputs[@]}"; do run $p "$i"; done; done
: > "$work/times"
for ((r = 0; r < rounds; r++)); do
  row=()
  for p in kestravo sed; do for i in "${inputs[@]}"; do row+=("$(timed $p "$i")"); done; done
  echo "${row[*]}" >> "$work/times"
done

for col in 1 2 3 4 5 6; do
  m[col]=$(awk -v c=$col '{ print $c }' "$work/times" | median)
  l[col]=$(awk -v c=$col '{ print $c }' "$work/times" | sort -g | head -n 1)
done
# Ratios of the medians, then of the smallest times (the steadier figure when others slow runs).
awk -v km="${m[1]}" -v kg="${m[2]}" -v ks="${m[3]}" -v sm="${m[4]}" -v sg="${m[5]}" -v ss="${m[6]}" \
    -v kml="${l[1]}" -v kgl="${l[2]}" -v ksl="${l[3]}" -v sml="${l[4]}" -v sgl="${l[5]}" -v ssl="${l[6]}" 'BEGIN {
  printf "median processor time   mixed: kestravo %.3f s, sed %.3f s   grouped: kestravo %.3f s, sed %.3f s   sorted: kestravo %.3f s, sed %.3f s\n", km, sm, kg, sg, ks, ss
  printf "kestravo/sed            mixed: %.2f   grouped: %.2f   sorted: %.2f   (smallest times: %.2f, %.2f, %.2f)\n", km / sm, kg / sg, ks / ss, kml / sml, kgl / sgl, ksl / ssl
  printf "against mixed           kestravo: grouped %.2f, sorted %.2f (smallest: %.2f, %.2f)   sed: grouped %.2f, sorted %.2f\n", kg / km, ks / km, kgl / kml, ksl / kml, sg / sm, ss / sm
}'
