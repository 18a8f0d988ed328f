#!/usr/bin/env bash
# Builds the fuzz targets (clang, with sanitizers) and runs each for its share
# of a bounded time: scripts/fuzz.sh [seconds], 120 by default, of which the
# level reader's round trip gets half and the survey with its views half.
# Prints each target's rate in inputs a second. Any finding fails the run; the
# input that caused it is left in build-fuzz/fuzz/findings/. Each target's
# corpus grows in build-fuzz/fuzz/corpus-<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}
share=$((seconds / 2 > 0 ? seconds / 2 : 1))

cmake --workflow --preset fuzz
cd build-fuzz/fuzz
mkdir -p findings

# run_target NAME: runs the fuzzer NAME for its share; fails on a finding.
run_target() {
  local name=$1 status=0
  mkdir -p "corpus-$name"
  # One job: the machine is shared. A slow input counts as a finding, a hang too.
  "./level_${name}_fuzzer" "corpus-$name" seeds -dict=level_counts.dict \
    -max_total_time="$share" -max_len=131072 -timeout=10 -artifact_prefix=findings/ \
    -print_final_stats=1 >"$name.log" 2>&1 || status=$?
  if ((status != 0)); then
    tail -n 60 "$name.log"
    echo "fuzz: the $name fuzzer found a fault (exit status $status); see build-fuzz/fuzz/findings/"
    return 1
  fi
  # libFuzzer ends with "#RUNS<tab>DONE   cov: ..." and the stat:: lines.
  local runs rate
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$name.log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$name.log")
  if [[ -z $runs || -z $rate ]]; then
    tail -n 20 "$name.log"
    echo "fuzz: the $name fuzzer ended without its summary; see build-fuzz/fuzz/$name.log"
    return 1
  fi
  grep -E '^#[0-9]+[[:space:]]+DONE' "$name.log" || true
  echo "fuzz: $name: $runs inputs in $share seconds, $rate inputs a second"
}

run_target reader
run_target survey
echo "fuzz: no finding in $seconds seconds"
