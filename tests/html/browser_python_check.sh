#!/usr/bin/env bash
# Which python3 the build takes for the browser tests: one on the PATH that
# lacks Selenium (a pyenv or virtual environment) gives way to the system's
# own, and with no python3 that has it the configure step warns that those
# tests will be skipped. Skips (status 77) where the system's python3 itself
# lacks Selenium, as there is then no right answer to look for.
#
#   browser_python_check.sh CMAKE MODULE SCRATCH_FOLDER
set -euo pipefail

cmake=$1 module=$2 scratch=$3
system=/usr/bin/python3
if ! "$system" -c 'import selenium' 2>/dev/null; then
  echo "$system has no Selenium: the choice of python3 is not checked"
  exit 77
fi
rm -rf "$scratch"
mkdir -p "$scratch/without" "$scratch/with"
# A python3 that does not see the system's packages, Selenium among them.
printf '#!/bin/sh\nexec %s -S "$@"\n' "$system" >"$scratch/without/python3"
ln -s "$system" "$scratch/with/python3"
chmod +x "$scratch/without/python3"

failures=0
expect() {  # what, PATH, system python3, the line expected, the warning expected or ""
  local out
  out=$(PATH="$2:/usr/bin:/bin" "$cmake" -DSYSTEM_PYTHON3="$3" -P "$module" 2>&1)
  if ! grep -qxF -- "-- Browser tests run with: $4" <<<"$out"; then
    echo "$1: expected the choice \"$4\", got:"$'\n'"$out"
    failures=$((failures + 1))
  fi
  if [[ -n $5 ]] && ! tr -s ' \n' ' ' <<<"$out" | grep -qF -- "$5"; then
    echo "$1: expected the warning \"$5\", got:"$'\n'"$out"
    failures=$((failures + 1))
  fi
  if [[ -z $5 ]] && grep -q "Warning" <<<"$out"; then
    echo "$1: expected no warning, got:"$'\n'"$out"
    failures=$((failures + 1))
  fi
}

expect "first python3 lacks Selenium" "$scratch/without" "$system" "$system" ""
expect "first python3 has it" "$scratch/with" "$system" "$scratch/with/python3" ""
expect "no python3 has it" "$scratch/without" "$scratch/without/python3" "" \
  "No python3 with Selenium (tried: $scratch/without/python3): the browser tests of the page and the pictures will be skipped, shown as Skipped by ctest."
exit $((failures > 0))
