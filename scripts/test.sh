#!/usr/bin/env bash
# Builds startset and runs the whole test suite, in stages that each print a
# line when they start and when they end, with the time they took:
#   deps     the Debian packages the build and the tests need (as root)
#   native   the release build and every unit and end-to-end test
#   style    formatting, the include order of the layers, clang-tidy
#   asan     the unit and end-to-end tests under AddressSanitizer and
#            UndefinedBehaviorSanitizer, without the slow sweeps, which only
#            repeat the native run's checks
#   fuzz     a bounded run of the level reader fuzzer
#   windows  the Windows builds, their unit tests and the end-to-end tests
#            under Wine
# /dev/null and /dev/full are checked before the first stage and after each:
# the suite runs as root, and a test that replaced either would harm every
# later test and every other program on the machine.
# About 30 minutes on an idle 2-core machine, most of it compiling; README.md
# tells the cost.
set -euo pipefail
cd "$(dirname "$0")/.."

began_all=$SECONDS

# devices_intact WHEN: fails unless /dev/null and /dev/full are still the
# machine's character devices.
devices_intact() {
  local device
  for device in /dev/null /dev/full; do
    if [[ ! -c $device || -L $device ]]; then
      echo "==> test: $device is no longer a character device $1; restore it (mknod)" >&2
      return 1
    fi
  done
}

# stage NAME COMMAND...: runs the command as one stage; the first that fails
# ends the run with its status.
stage() {
  local name=$1 began=$SECONDS status=0
  shift
  echo "==> test: $name: started $(date +%T)"
  "$@" || status=$?
  if ((status == 0)) && ! devices_intact "after the $name stage"; then status=1; fi
  local took=$((SECONDS - began)) total=$((SECONDS - began_all))
  if ((status)); then
    printf '==> test: %s: FAILED (status %d) after %dm%02ds; %dm%02ds in all\n' \
      "$name" "$status" $((took / 60)) $((took % 60)) $((total / 60)) $((total % 60))
    exit "$status"
  fi
  printf '==> test: %s: passed in %dm%02ds\n' "$name" $((took / 60)) $((took % 60))
}

devices_intact "before the first stage"
stage deps bash scripts/install-deps.sh
stage native cmake --workflow --preset default
stage style bash scripts/check-style.sh build
stage asan cmake --workflow --preset asan
stage fuzz bash scripts/fuzz.sh 120
stage windows bash scripts/test-windows.sh

total=$((SECONDS - began_all))
printf '==> test: every stage passed in %dm%02ds\n' $((total / 60)) $((total % 60))
