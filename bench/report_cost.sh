#!/usr/bin/env bash
# What the porting report costs, and how large it gets.
#   bench/report_cost.sh [ROUNDS] [LINES]
# 1. The benchmark's tree (400 files holding the plain corpus of LINES lines, default
#    2,000,000) and the same tree of the varied corpus (1 to 2 % faulty statements), each
#    translated in one call with -o into a fresh folder, with and without --report, on all
#    threads. The runs alternate in each round (with, without; then without, with), and the
#    script prints the medians of the per-round ratios of wall and processor (user + system)
#    time.
# 2. A tree of 6,000 files of the varied corpus: the sizes of the report's two files and the
#    time to write them.
set -euo pipefail
rounds=${1:-9} lines=${2:-2000000}
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/common.sh"
cmake --build "$root/build" -j2 --target kestravo kestravo_make_corpus > /dev/null
k=$root/build/kestravo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$root/build/kestravo_make_corpus" "$lines" plain.inp
"$root/build/kestravo_make_corpus" "$lines" varied.inp varied
makeTree plain plain.inp 400
makeTree varied varied.inp 400
makeTree many varied.inp 6000

# run ARGS...: "WALL CPU" seconds of one run of kestravo on a fresh output folder.
run() {
  rm -rf out port.html port.sarif
  /usr/bin/time -f "%e %U %S" -o time.t "$k" "$@" > /dev/null 2>&1 || true
  awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }' time.t
}
for t in plain varied; do
  : > ratios
  for ((r = 0; r < rounds; r++)); do
    if ((r % 2 == 0)); then
      with=$(run -o out "$t" --report port); without=$(run -o out "$t")
    else
      without=$(run -o out "$t"); with=$(run -o out "$t" --report port)
    fi
    echo "$with $without" >> ratios
  done
  printf "%s tree of 400 files, %d rounds: with/without --report, wall %.3f, processor time %.3f (medians of rounds)\n" \
    "$t" "$rounds" "$(awk '{ print $1 / $3 }' ratios | median)" "$(awk '{ print $2 / $4 }' ratios | median)"
done

with=$(run -o out many --report port)
sizes="port.html $(stat -c %s port.html) bytes, port.sarif $(stat -c %s port.sarif) bytes, $(grep -c '"ruleId"' port.sarif) results"
without=$(run -o out many)
printf "varied tree of %d files: %s s (wall, processor) with --report, %s s without; %s\n" \
  "$(find many -type f | wc -l)" "$with" "$without" "$sizes"
