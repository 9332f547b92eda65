#!/usr/bin/env bash
# Compares two kestravo binaries on one thread by the processor time they take.
#   bench/cpu_ratio.sh NEW OLD FILE [ROUNDS] [RUNS]
#     NEW, OLD  two kestravo binaries
#     FILE      the source both translate, output to /dev/./null (default rounds: 15)
#     RUNS      runs of each command in a round, of which the smallest time counts (default 1)
#
# Each round runs OLD, NEW and `sed ''` over FILE, in the order OLD NEW SED in even rounds and
# SED NEW OLD in odd ones, so that a drift in the machine's speed during a round weighs on both
# binaries alike. It prints the median of the per-round ratios of user + system time and the
# ratio of the smallest times: on a shared virtual machine a run is slowed by others far more
# often than sped up, so the smallest time of many rounds is the steadier figure. Two runs of
# the same binary against itself give 1.00 +- 0.01 on a quiet machine; when the two figures
# disagree by more than a few hundredths, the machine was busy and the rounds should be run
# again. With RUNS of 3, each round keeps the smallest of three interleaved runs of each command,
# which takes out most of what others' work adds; the first and third quartiles of the
# per-round ratios show how far the rounds agree.
set -euo pipefail
[[ $# -ge 3 ]] || { sed -n '2,6p' "$0"; exit 2; }
new=$1 old=$2 file=$3 rounds=${4:-15} runs=${5:-1}
source "$(dirname "$0")/common.sh"

# cpu COMMAND...: the user + system seconds of the command.
cpu() { cpuSeconds /tmp/cpu_ratio.$$.t "$@"; }
: > /tmp/cpu_ratio.$$
trap 'rm -f /tmp/cpu_ratio.$$ /tmp/cpu_ratio.$$.t' EXIT
# smaller A B: the smaller of two times.
smaller() { awk -v a="$1" -v b="$2" 'BEGIN { print (a < b) ? a : b }'; }
for ((r = 0; r < rounds; r++)); do
  n=1e9 o=1e9 s=1e9
  for ((k = 0; k < runs; k++)); do
    if (((r + k) % 2 == 0)); then
      o=$(smaller "$o" "$(cpu "$old" "$file" /dev/./null -j 1)")
      n=$(smaller "$n" "$(cpu "$new" "$file" /dev/./null -j 1)")
      s=$(smaller "$s" "$(cpu sed '' "$file")")
    else
      s=$(smaller "$s" "$(cpu sed '' "$file")")
      n=$(smaller "$n" "$(cpu "$new" "$file" /dev/./null -j 1)")
      o=$(smaller "$o" "$(cpu "$old" "$file" /dev/./null -j 1)")
    fi
  done
  echo "$n $o $s" >> /tmp/cpu_ratio.$$
done
col() { awk "{ print $1 }" /tmp/cpu_ratio.$$ | median; }
# quartiles EXPR: the first and third quartiles of the per-round values of EXPR.
quartiles() {
  awk "{ print $1 }" /tmp/cpu_ratio.$$ | sort -g |
    awk '{ v[NR] = $1 } END { q = int(NR / 4); printf "%.3f to %.3f", v[q + 1], v[NR - q] }'
}
least() { awk "{ print \$$1 }" /tmp/cpu_ratio.$$ | sort -g | head -n 1; }
printf "%s, %d rounds: new/old %.3f (median of rounds), %.3f (smallest times); new/sed %.3f, old/sed %.3f\n" \
  "$(basename "$file")" "$rounds" "$(col '$1 / $2')" "$(awk -v a="$(least 1)" -v b="$(least 2)" 'BEGIN { print a / b }')" \
  "$(col '$1 / $3')" "$(col '$2 / $3')"
printf "  new/old of the middle half of the rounds: %s; smallest user + system seconds: new %s, old %s, sed %s\n" \
  "$(quartiles '$1 / $2')" "$(least 1)" "$(least 2)" "$(least 3)"
