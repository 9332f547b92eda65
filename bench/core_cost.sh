#!/usr/bin/env bash
# Instructions and simulated mispredicted branches a line of each translation core (the fast
# core, which the program runs, and the general core alone) over the benchmark's five corpora, in memory,
# one thread, counted with callgrind. The figures include the in-memory harness (about 80
# instructions a line, the same for every core): compare the cores with each other, and the
# program with sed through bench/run.sh.
#   bench/core_cost.sh [LINES]   (default 200,000)
set -euo pipefail
cd "$(dirname "$0")/.."
lines=${1:-200000}
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build -j2 --target kestravo_core_cost kestravo_make_corpus > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '| corpus | core | instructions / line | mispredicts / line | lines handed on |\n|---|---|---|---|---|\n'
for corpus in plain varied real mixed hard; do
  build/kestravo_make_corpus "$lines" "$work/$corpus.inp" $([[ $corpus == plain ]] || echo $corpus)
  for core in fast general; do
    said=$(valgrind --tool=callgrind --branch-sim=yes --callgrind-out-file="$work/cg" \
      build/kestravo_core_cost "$work/$corpus.inp" "$core" 2> "$work/log")
    handed=$(sed -n 's/.*lines, \([0-9]*\) handed on.*/\1/p' <<< "$said")
    awk -v corpus="$corpus" -v core="$core" -v lines="$lines" -v handed="$handed" '
      /I +refs:/ { gsub(",", "", $4); refs = $4 }
      /Mispredicts:/ { gsub(",", "", $3); miss = $3 }
      END { printf "| %s | %s | %.1f | %.2f | %s |\n", corpus, core, refs / lines, miss / lines,
                   core == "fast" ? sprintf("%.2f %%", 100 * handed / lines) : "" }' "$work/log"
  done
done
