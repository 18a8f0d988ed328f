#!/usr/bin/env bash
# Builds startset and runs the whole test suite: unit and end-to-end tests of
# the native build, the formatting and clang-tidy checks, the same tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer, a bounded run of the
# level reader fuzzer, then the Windows builds and their tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --workflow --preset default
bash scripts/check-style.sh build
cmake --workflow --preset asan
bash scripts/fuzz.sh 120
bash scripts/test-windows.sh
