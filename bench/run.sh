#!/usr/bin/env bash
# Times the translator against plain line copiers on one generated corpus, in one run.
#   bench/run.sh [LINES]      (default 2,000,000 lines, about 36 MB)
# Prints the median wall times of kestravo, `sed ''` and `cat` (output to a file each time),
# the ratios kestravo/sed and kestravo/cat, and the peak resident memory of kestravo for a
# 1 MB and a 100 MB input. Uses hyperfine (installed from Debian's packages if missing) and
# GNU time.
set -euo pipefail
cd "$(dirname "$0")/.."
lines=${1:-2000000}

install() { command -v apt-get > /dev/null && { apt-get update -q > /dev/null; apt-get install -y -q "$@" > /dev/null; }; }
command -v hyperfine > /dev/null || install hyperfine
[[ -x /usr/bin/time ]] || install time

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build -j2 --target kestravo kestravo_make_corpus > /dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/kestravo_make_corpus "$lines" "$work/corpus.inp"
echo "corpus: $lines lines, $(stat -c %s "$work/corpus.inp") bytes"

hyperfine --style basic --warmup 2 --runs 15 --export-json "$work/times.json" \
  -n kestravo "build/kestravo $work/corpus.inp $work/k.out" \
  -n sed "sed '' $work/corpus.inp > $work/s.out" \
  -n cat "cat $work/corpus.inp > $work/c.out" > "$work/hyperfine.txt"

# Medians and ratios from hyperfine's JSON, with the tools at hand.
median() { grep -A 20 "\"command\": \"$1\"" "$work/times.json" | grep -m1 '"median"' | sed -E 's/.*: *([0-9.eE+-]+).*/\1/'; }
k=$(median kestravo)
s=$(median sed)
c=$(median cat)
awk -v k="$k" -v s="$s" -v c="$c" 'BEGIN {
  printf "median wall time: kestravo %.3f s, sed %.3f s, cat %.3f s\n", k, s, c
  printf "ratio kestravo/sed: %.2f   kestravo/cat: %.2f\n", k / s, k / c
}'

peak() {
  build/kestravo_make_corpus "$1" "$work/p.inp"
  /usr/bin/time -f "%M" build/kestravo "$work/p.inp" "$work/p.out" 2>&1 > /dev/null | tail -n 1
}
echo "peak resident memory: $(peak 57000) KB for $(stat -c %s "$work/p.inp") bytes"
echo "peak resident memory: $(peak 5700000) KB for $(stat -c %s "$work/p.inp") bytes"
