#!/usr/bin/env bash
# A bounded fuzz run: FUZZER SECONDS CORPUS_DIR SEED_DIR...
# New inputs go to CORPUS_DIR; a crash or broken property leaves its input there as crash-*.
set -eu
fuzzer=$1 seconds=$2 corpus=$3
shift 3
mkdir -p "$corpus"
cd "$corpus"
"$fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  "$corpus" "$@" 2>&1 | tail -n 25
status=${PIPESTATUS[0]}
echo "fuzz: exit status $status"
exit "$status"
