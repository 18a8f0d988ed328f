#!/usr/bin/env bash
# Builds the fuzz target (clang, with sanitizers) and runs it on the level
# reader for a bounded time: scripts/fuzz.sh [seconds], 120 by default. Any
# finding fails the run; the input that caused it is left in
# build-fuzz/fuzz/findings/. The corpus grows in build-fuzz/fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}

cmake --workflow --preset fuzz
cd build-fuzz/fuzz
mkdir -p corpus findings
# One job: the machine is shared. A slow input counts as a finding, a hang too.
status=0
./level_reader_fuzzer corpus seeds -dict=level_counts.dict -max_total_time="$seconds" \
  -max_len=131072 -timeout=10 -artifact_prefix=findings/ -print_final_stats=1 \
  >fuzz.log 2>&1 || status=$?
if ((status != 0)); then
  tail -n 60 fuzz.log
  echo "fuzz: the level reader fuzzer found a fault (exit status $status); see build-fuzz/fuzz/findings/"
  exit 1
fi
# libFuzzer ends with "#RUNS<tab>DONE   cov: ..." and the stat:: lines.
if ! grep -E '^(#[0-9]+[[:space:]]+DONE|stat::)' fuzz.log; then
  tail -n 20 fuzz.log
  echo "fuzz: the fuzzer ended without its summary; see build-fuzz/fuzz/fuzz.log"
  exit 1
fi
echo "fuzz: no finding in $seconds seconds"
