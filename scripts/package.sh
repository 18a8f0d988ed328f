#!/usr/bin/env bash
# Builds the release packages into dist/: startset-<version>-win32.zip,
# -win64.zip and -linux.tar.gz, each with startset and startset-rooms, README
# and licence (and on Linux the manual pages). The executables in them are
# stripped (CPACK_STRIP_FILES); their debug information, where the build has
# any, goes beside the packages, in dist/startset-<version>-<system>-debug/,
# and each executable names its file (.gnu_debuglink) for a debugger.
set -euo pipefail
cd "$(dirname "$0")/.."

mkdir -p dist
for preset in default win64 win32; do
  # Folders of their own, so that the test builds keep their settings.
  folder=build-package-$preset
  cmake --preset "$preset" -B "$folder" -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$folder" --target startset startset-rooms -j 2

  # The toolchain's own objcopy, which knows the target's format.
  objcopy=$(sed -n 's/^CMAKE_OBJCOPY:FILEPATH=//p' "$folder/CMakeCache.txt")
  name=$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "$folder/CPackConfig.cmake")
  debug=dist/$name-debug
  rm -rf "$debug"
  for exe in "$folder"/startset "$folder"/startset-rooms "$folder"/startset.exe \
    "$folder"/startset-rooms.exe; do
    [[ -f $exe ]] || continue
    if "$objcopy" --dump-section .debug_info=/dev/null "$exe" 2>/dev/null; then
      mkdir -p "$debug"
      "$objcopy" --only-keep-debug "$exe" "$debug/$(basename "$exe").debug"
      "$objcopy" --remove-section=.gnu_debuglink "$exe"
      (cd "$debug" && "$objcopy" --add-gnu-debuglink="$(basename "$exe").debug" "$OLDPWD/$exe")
    fi
  done
  cpack --config "$folder/CPackConfig.cmake" -B dist >/dev/null
done
rm -rf dist/_CPack_Packages
ls -l dist
