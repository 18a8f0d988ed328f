#!/usr/bin/env bash
# The style and structure checks, cheapest first: any C++ file that
# clang-format would change (.clang-format), any include that breaks the order
# of the layers (scripts/check-includes.sh), then any clang-tidy finding
# (.clang-tidy). Tidy reads the compile commands of a configured native build:
# scripts/check-style.sh [build folder], build/ by default.
#
# Tidy runs on each translation unit once, two at a time, and prints a line as
# each one ends. Product code (bench cli fuzz level platform rooms tool) gets
# every check of .clang-tidy; tests (tests/ and the *_test.cc beside the code)
# get all but the slow path-sensitive analyzer (clang-analyzer-*), which
# costs most of the time and is meant for the code users run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

mapfile -t sources < <(git ls-files '*.cc' '*.h' '*.c')
if ! clang-format --dry-run --Werror "${sources[@]}"; then
  echo "check-style: formatting differs; run: git ls-files '*.cc' '*.h' '*.c' | xargs clang-format -i"
  exit 1
fi
echo "check-style: formatting holds in ${#sources[@]} files"

bash scripts/check-includes.sh

if [[ ! -f $build/compile_commands.json ]]; then
  echo "check-style: no $build/compile_commands.json; configure the build first" >&2
  exit 1
fi
build=$(cd "$build" && pwd)
product='^(bench|cli|fuzz|level|platform|rooms|tool)/'

# "checks file" lines: product code first, as it takes longest. The Windows
# translation units are not in a native build's commands.
mapfile -t units < <(jq -r '.[].file' "$build/compile_commands.json" | sed "s|^$PWD/||" |
  grep -E '^(bench|cli|fuzz|level|platform|rooms|tests|tool)/' | sort -u |
  awk -v product="$product" '{
    if ($0 ~ product && $0 !~ /_test\.cc$/) print "all " $0; else tests[++n] = "fast " $0
  } END { for (i = 1; i <= n; i++) print tests[i] }')
total=${#units[@]}
analyzed=$(printf '%s\n' "${units[@]}" | grep -c '^all ' || true)

logs=$build/clang-tidy
rm -rf "$logs"
mkdir -p "$logs"
: >"$logs/count"
echo "check-style: clang-tidy on $total files, 2 at a time: every check on the $analyzed of" \
  "product code, all but clang-analyzer-* on the $((total - analyzed)) of tests"

# One translation unit: its findings go to a log of its own, a line to the
# terminal with how many have ended.
tidy_one() {
  local checks=${1%% *} file=${1#* } began=$SECONDS log status=0 done
  log=$logs/$(tr / _ <<<"$file").log
  if [[ $checks == fast ]]; then
    clang-tidy -p "$build" --quiet --checks='-clang-analyzer-*' "$file" >"$log" 2>&1 || status=$?
  else
    clang-tidy -p "$build" --quiet "$file" >"$log" 2>&1 || status=$?
  fi
  done=$(flock "$logs/count" sh -c 'echo x >>"$0"; wc -l <"$0"' "$logs/count")
  if ((status)); then
    mv "$log" "$log.failed"
    printf 'tidy [%d/%d] %s: FINDINGS (%ds)\n' "$done" "$total" "$file" $((SECONDS - began))
    return 1
  fi
  printf 'tidy [%d/%d] %s (%ds%s)\n' "$done" "$total" "$file" $((SECONDS - began)) \
    "$([[ $checks == fast ]] && echo ', no analyzer')"
}
export -f tidy_one
export build logs total

jobs=$(($(nproc) < 2 ? 1 : 2))
began=$SECONDS
status=0
printf '%s\n' "${units[@]}" | xargs -d '\n' -n 1 -P "$jobs" bash -c 'tidy_one "$1"' _ || status=$?
cat "$logs"/*.log* >"$build/clang-tidy.log" 2>/dev/null || true
if ((status)); then
  grep -hE "(warning|error):" "$logs"/*.failed | sort -u | head -50
  echo "check-style: clang-tidy found the above (whole log: $build/clang-tidy.log)"
  exit 1
fi
echo "check-style: clang-tidy found nothing in $total files ($((SECONDS - began)) s)"
