#!/usr/bin/env bash
# Builds startset and runs the whole test suite: unit and end-to-end tests of
# the native build, then the Windows builds and their tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --workflow --preset default
bash scripts/test-windows.sh
