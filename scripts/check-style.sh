#!/usr/bin/env bash
# Fails on any C++ file that clang-format would change and on any clang-tidy
# finding (.clang-format, .clang-tidy). Tidy reads the compile commands of a
# configured native build: scripts/check-style.sh [build folder], build/ by
# default.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

mapfile -t sources < <(git ls-files '*.cc' '*.h' '*.c')
if ! clang-format --dry-run --Werror "${sources[@]}"; then
  echo "check-style: formatting differs; run: git ls-files '*.cc' '*.h' '*.c' | xargs clang-format -i"
  exit 1
fi
echo "check-style: formatting holds in ${#sources[@]} files"

if [[ ! -f $build/compile_commands.json ]]; then
  echo "check-style: no $build/compile_commands.json; configure the build first" >&2
  exit 1
fi
# Only the project's own translation units; the Windows ones are not in a
# native build's commands.
jobs=$(($(nproc) < 2 ? 1 : 2))
if ! run-clang-tidy -quiet -p "$build" -j "$jobs" \
  "$PWD/(bench|fuzz|level|platform|rooms|tests|tool)/" >"$build/clang-tidy.log" 2>&1; then
  grep -E "(warning|error):" "$build/clang-tidy.log" | sort -u | head -50
  echo "check-style: clang-tidy found the above (whole log: $build/clang-tidy.log)"
  exit 1
fi
echo "check-style: clang-tidy found nothing"
