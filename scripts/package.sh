#!/usr/bin/env bash
# Builds the release packages into dist/: startset-<version>-win32.zip,
# -win64.zip and -linux.tar.gz, each with startset and startset-rooms, README
# and licence (and on Linux the manual pages).
set -euo pipefail
cd "$(dirname "$0")/.."

mkdir -p dist
for preset in default win64 win32; do
  # Folders of their own, so that the test builds keep their settings.
  folder=build-package-$preset
  cmake --preset "$preset" -B "$folder" -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$folder" --target startset startset-rooms -j 2
  cpack --config "$folder/CPackConfig.cmake" -B dist >/dev/null
done
rm -rf dist/_CPack_Packages
ls dist
