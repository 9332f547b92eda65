#!/usr/bin/env bash
# The long fuzz campaign: campaign.sh HOURS [JOBS]
# Builds the fuzz preset, runs JOBS fuzzers (one for each core by default) for HOURS on one
# corpus folder, campaign/corpus, started from fuzz/corpus, the seeds (fuzz/seeds: statements
# with bytes of every value between their fields) and the regressions;
# prints the figures of each run; and merges into fuzz/corpus only what adds coverage.
# A finding is left as campaign/crash-* (or leak-*, timeout-*, oom-*); the run then fails.
set -eu
cd "$(dirname "$0")/.."
hours=${1:?usage: fuzz/campaign.sh HOURS [JOBS]}
jobs=${2:-$(nproc)}
seconds=$(awk -v h="$hours" 'BEGIN { printf "%d", h * 3600 }')
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz -j"$jobs" --target kestravo_fuzzer kestravo_replay > /dev/null
fuzzer=$PWD/build-fuzz/kestravo_fuzzer
mkdir -p campaign/corpus fuzz/corpus
status=0
pids=()
for k in $(seq 1 "$jobs"); do
  "$fuzzer" -max_total_time="$seconds" -max_len=1024 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -seed="$k$RANDOM" -artifact_prefix=campaign/ campaign/corpus fuzz/corpus build-fuzz/fuzz-seeds fuzz/seeds fuzz/regressions \
    > "campaign/run$k.log" 2>&1 &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

total=0
for k in $(seq 1 "$jobs"); do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "campaign/run$k.log")
  last=$(grep -E '^#[0-9]+' "campaign/run$k.log" | tail -n 1)
  echo "run $k: ${runs:-?} executions; last: $last"
  total=$((total + ${runs:-0}))
done
echo "campaign: $total executions in $jobs runs of $hours h"

# Only what adds coverage goes back into fuzz/corpus: the fewest inputs that cover every
# feature found.
rm -rf campaign/merged && mkdir campaign/merged
"$fuzzer" -set_cover_merge=1 -max_len=1024 campaign/merged fuzz/corpus campaign/corpus > campaign/merge.log 2>&1
rm -rf fuzz/corpus && mv campaign/merged fuzz/corpus
echo "fuzz/corpus: $(ls fuzz/corpus | wc -l) inputs, $(cat fuzz/corpus/* | wc -c) bytes"
ls campaign/crash-* campaign/leak-* campaign/timeout-* campaign/oom-* 2> /dev/null && status=1
exit "$status"
