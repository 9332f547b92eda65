#!/usr/bin/env bash
# Inputs too large for a fixture: a 20 MB single line must pass in a few megabytes of memory,
# keep its first 254 bytes and lose nothing behind it.
set -eu
program=$(realpath "$1")
example=$(realpath "$(dirname "$0")/../examples/demo.inp")
cap=${2:-16384}  # KiB of address space; 0: no cap (sanitizer builds reserve far more)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }

{ printf 'X EQU '; head -c 20000000 /dev/zero | tr '\0' '7'; printf '\r\nY EQU 0FH\r\n'; } > big.inp
# The address space is capped far below the size of the line: buffering it would fail.
( if ((cap > 0)); then ulimit -v "$cap"; fi; "$program" big.inp big.out > console.txt ) ||
  fail "exit status $? with a 20 MB line"
expected=$(printf 'X = %s\r\nY = 16'"'"'F\r\n' "$(head -c 248 /dev/zero | tr '\0' '7')")
[[ "$(tail -n 2 big.out)" == "$expected" ]] || fail "the long line did not arrive cut to 254 bytes"
grep -q $'^Source lines / errors: 2 / 0\r$' console.txt || fail "summary of the 20 MB line"

# A 100 MB source passes in the same few megabytes however many threads translate it, and
# every number of threads writes the same output. The sanitizer builds, far slower and with
# memory of their own, check the outputs of a 12 MB source.
size=100000000
measure=0
if ((cap > 0)) && [[ -x /usr/bin/time ]]; then measure=1; else size=12000000; fi
yes "$(cat "$example")" | head -c "$size" > many.inp
for jobs in 1 2 8; do
  if ((measure)); then
    peak=$(/usr/bin/time -f %M "$program" many.inp "many.$jobs" -j "$jobs" 2>&1 > /dev/null | tail -n 1)
    ((peak <= 8192)) || fail "peak resident memory $peak KB with -j $jobs"
  else
    "$program" many.inp "many.$jobs" -j "$jobs" > /dev/null || fail "exit status $? with -j $jobs"
  fi
done
cmp -s many.1 many.2 && cmp -s many.1 many.8 || fail "the number of threads changed the output"
((measure)) || echo "peak memory not measured (sanitizer build, or no /usr/bin/time)"
rm -f many.*

# A file that cannot be read is refused like a missing one (root reads everything).
if [[ $(id -u) != 0 ]]; then
  printf 'NOP\r\n' > locked.inp
  chmod 000 locked.inp
  "$program" locked.inp out < /dev/null > console.txt 2>/dev/null || true
  grep -q '^Cannot open locked.inp' console.txt || fail "unreadable input not refused"
fi
echo "large_input: 1 passed, 0 failed"
