#!/usr/bin/env bash
# Times the translator against `sed ''` (and `cat`) in one run, side by side.
#   bench/run.sh [-l LINES] [-r ROUNDS] [-j JOBS] [-b BASELINE] [-c]
#     LINES     lines of each corpus (default 2,000,000, about 36 MB)
#     ROUNDS    rounds of each comparison (default 15)
#     JOBS      threads for the many-core runs (default: one for each core)
#     BASELINE  an earlier kestravo binary to compare one thread and a small file against
#     -c        the counted figures only (a minute or two), no times
#
# Every comparison runs its commands once each per round, in an order that turns from round
# to round, output to a file each time, because a shared virtual machine drifts in speed
# during a run and timing all runs of one command before the next would favour whichever
# ran in a fast stretch. For each command it prints the median wall time and the median of
# the per-round ratios against the last command of the comparison (sed, or the baseline).
#
# Comparisons: the plain corpus (every statement kind in random order) with all threads and
# with one; the varied corpus (the same statements in random letter case, with runs of
# blanks and TABs, comments on a third of the lines and 1.5 % faulty statements); the
# real-style corpus (short lines as people write them, 18.5 bytes a line); the hard corpus
# (statements made afresh from their pieces, a directive on one line in ten); a tree of
# 400 files holding the plain corpus, translated in one call with -o, against one `sed ''`
# over the same files; with a baseline, one thread (by wall time, and by processor time with
# bench/cpu_ratio.sh) and a 200-line file against it; and the
# peak resident memory for a 1 MB and a 100 MB input with 1 and with 8 threads. First, the
# instructions and mispredicted branches per line, counted with callgrind (when valgrind is
# installed), as tables to paste into a note: for the corpora (the hard one also with its word
# list, bench/hard.words), and for sources of one statement repeated, which show what each
# form of statement costs beside the bare reading and writing of a line (its branches are all
# foreseen there, so only the instructions tell), directive lines left as written and decided
# by the word list among them.
# Needs bash 5 and GNU time (installed from Debian's packages if missing).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh
lines=2000000 rounds=15 jobs=$(nproc) baseline= countedOnly=
while getopts "l:r:j:b:c" option; do
  case $option in
    l) lines=$OPTARG ;;
    r) rounds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    b) baseline=$(realpath "$OPTARG") ;;
    c) countedOnly=1 ;;
    *) exit 2 ;;
  esac
done

install() { command -v apt-get > /dev/null && { apt-get update -q > /dev/null; apt-get install -y -q "$@" > /dev/null; }; }
[[ -x /usr/bin/time ]] || install time

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build -j2 --target kestravo kestravo_make_corpus > /dev/null
k=$(realpath build/kestravo)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$OLDPWD/build/kestravo_make_corpus" "$lines" plain.inp
"$OLDPWD/build/kestravo_make_corpus" "$lines" varied.inp varied
"$OLDPWD/build/kestravo_make_corpus" "$lines" real.inp real
"$OLDPWD/build/kestravo_make_corpus" "$lines" hard.inp hard
words="$OLDPWD/bench/hard.words"
# 400 files in 8 folders, the plain corpus cut at line ends.
makeTree tree plain.inp 400
head -n 200 plain.inp > small.inp
echo "corpora: $lines lines; plain $(stat -c %s plain.inp) bytes, varied $(stat -c %s varied.inp) bytes," \
  "real-style $(stat -c %s real.inp) bytes, hard $(stat -c %s hard.inp) bytes;" \
  "tree of $(find tree -type f | wc -l) files; $rounds rounds; $jobs threads"


# compare TITLE COMMAND... : the last command is the reference of the ratios.
compare() {
  local title=$1
  shift
  local commands=("$@") n=$# r i k start end
  for c in "${commands[@]}"; do eval "$c" > /dev/null 2>&1; done
  : > times
  for ((r = 0; r < rounds; r++)); do
    local t=()
    for ((i = 0; i < n; i++)); do
      k=$(((i + r) % n))
      start=$EPOCHREALTIME
      eval "${commands[k]}" > /dev/null 2>&1
      end=$EPOCHREALTIME
      t[k]=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }')
    done
    echo "${t[*]}" >> times
  done
  echo "$title"
  for ((i = 0; i < n; i++)); do
    local m ratio
    m=$(awk -v c=$((i + 1)) '{ print $c }' times | median)
    ratio=$(awk -v c=$((i + 1)) -v l=$n '{ print $c / $l }' times | median)
    printf "  %8.3f s   %5.2f   %s\n" "$m" "$ratio" "${commands[i]}"
  done
}

# perLine OUT LINES: the instructions and mispredicted branches (Bcm + Bim) per line that the
# callgrind output OUT counted over LINES lines, as two numbers.
perLine() {
  awk -v n="$2" '
    /^events:/ { for (i = 2; i <= NF; i++) at[$i] = i - 1 }
    /^(summary|totals):/ { ir = $(at["Ir"] + 1); miss = $(at["Bcm"] + 1) + $(at["Bim"] + 1) }
    END { printf "%.1f %.2f\n", ir / n, miss / n }' "$1"
}

# counted NAME FILE [ARGS...]: instructions and mispredicted branches per line of kestravo on
# one thread (with ARGS) and of sed, from callgrind with branch simulation on the first
# 200,000 lines of FILE. Unlike times, these counts do not drift from run to run.
counted() {
  local name=$1 file=$2 sample
  shift 2
  sample="counted-$name.inp"
  head -n 200000 "$file" > "$sample"
  local n
  n=$(wc -l < "$sample")
  for tool in kestravo sed; do
    local out="callgrind-$tool-$name.out"
    if [[ $tool == kestravo ]]; then
      valgrind --tool=callgrind --branch-sim=yes --callgrind-out-file="$out" "$k" "$sample" counted.out -j 1 "$@" > /dev/null 2>&1
    else
      valgrind --tool=callgrind --branch-sim=yes --callgrind-out-file="$out" sed '' "$sample" > counted.out 2> /dev/null
    fi
    perLine "$out" "$n" | awk -v tool="$tool" -v name="$name" '{ printf "| %-6s | %-8s | %7.1f | %6.2f |\n", name, tool, $1, $2 }'
  done
}
if command -v valgrind > /dev/null; then
  echo "counted with callgrind --branch-sim=yes on the first 200,000 lines, kestravo on one thread:"
  echo "| corpus | program  | instructions / line | mispredicted branches / line |"
  echo "|---|---|---|---|"
  counted plain plain.inp
  counted varied varied.inp
  counted real real.inp
  counted hard hard.inp
  counted hard+list hard.inp --words "$words"
  echo
  echo "counted the same way on 100,000 lines of one statement each, kestravo on one thread:"
  echo "| statement | instructions / line | mispredicted branches / line |"
  echo "|---|---|---|"
  forms=('; a comment' 'L1:' '\tRET' '\tMOV\tA,@HL' '\tMOV\tA,#0FH' '\tXCH\tXA,BC' '\tBR\t!LOOP'
    '\tSET1\tFLAGS.3' 'C5\tEQU\t2943H' "\tDB\t'HI',0" '\tMOV\tA')
  directives=("\tTITLE\t'KEYS'" '\tEXTRN\tWAIT,SCAN' 'FLAG\tBIT\t20H.1' '\tENDM' '\tPUBLIC\tSTART,SCAN' '$EJECT')
  # formCost FORM [ARGS...]: one row of the table, the console shown (/Q) as a build shows it.
  formCost() {
    local form=$1
    shift
    for ((i = 0; i < 100; i++)); do printf "$form\r\n"; done > form100.inp
    for ((i = 0; i < 1000; i++)); do cat form100.inp; done > form.inp
    valgrind --tool=callgrind --branch-sim=yes --callgrind-out-file=form.out "$k" form.inp form.asm -j 1 /Q "$@" \
      > /dev/null 2>&1
    perLine form.out 100000 | awk -v form="${form//\\t/ }" -v list="${1:+ (word list)}" \
      '{ printf "| `%s`%s | %7.1f | %5.2f |\n", form, list, $1, $2 }'
  }
  for form in "${forms[@]}" "${directives[@]}"; do formCost "$form"; done
  # Decided by the word list's rules (TITLE and EXTRN replaced, BIT kept, ENDM a comment), or
  # shown as faults where it has none.
  for form in "${directives[@]}"; do formCost "$form" --words "$words"; done
else
  echo "valgrind not installed: no counted figures"
fi
[[ -z "$countedOnly" ]] || exit 0

echo "median wall time, median round ratio against the last line, command:"
compare "plain corpus" "$k plain.inp k.out -j $jobs" "$k plain.inp k.out -j 1" "cat plain.inp > c.out" "sed '' plain.inp > s.out"
compare "varied corpus" "$k varied.inp k.out -j $jobs" "$k varied.inp k.out -j 1" "sed '' varied.inp > s.out"
compare "real-style corpus (short lines)" "$k real.inp k.out -j $jobs" "$k real.inp k.out -j 1" "sed '' real.inp > s.out"
compare "hard corpus" "$k hard.inp k.out -j $jobs" "$k hard.inp k.out -j 1" "sed '' hard.inp > s.out"
compare "hard corpus, its word list" "$k hard.inp k.out -j $jobs --words $words" "$k hard.inp k.out -j 1 --words $words" "sed '' hard.inp > s.out"
compare "tree of 400 files" "$k -o out tree -j $jobs" "sed '' tree/*/*.asm > s.out"
if [[ -n "$baseline" ]]; then
  compare "one thread against the baseline" "$k plain.inp k.out -j 1" "$baseline plain.inp b.out -j 1"
  echo "one thread against the baseline, processor time (bench/cpu_ratio.sh):"
  for corpus in plain.inp varied.inp real.inp hard.inp; do "$OLDPWD/bench/cpu_ratio.sh" "$k" "$baseline" "$corpus" "$rounds" | sed 's/^/  /'; done
  compare "a 200-line file, 100 runs, against the baseline" \
    "for x in {1..100}; do $k small.inp k.out; done" "for x in {1..100}; do $baseline small.inp b.out; done"
fi

peak() {
  /usr/bin/time -f "%M" "$k" "$1" p.out -j "$2" 2>&1 > /dev/null | tail -n 1
}
"$OLDPWD/build/kestravo_make_corpus" 57000 p1.inp
"$OLDPWD/build/kestravo_make_corpus" 5700000 p100.inp
for j in 1 8; do
  echo "peak resident memory with -j $j: $(peak p1.inp $j) KB for $(stat -c %s p1.inp) bytes," \
    "$(peak p100.inp $j) KB for $(stat -c %s p100.inp) bytes"
done
