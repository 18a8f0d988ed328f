#!/usr/bin/env bash
# Builds startset and runs the whole test suite: unit tests and end-to-end
# tests of the native build.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset default
